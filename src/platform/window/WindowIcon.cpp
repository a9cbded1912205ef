/*
 * Enlarges the built-in icon by a whole factor and packs its colour bytes into opaque ARGB pixels.
 */
#include "platform/window/WindowIcon.h"

namespace bp::platform {

std::vector<uint32_t> windowIconPixels(int side)
{
    const int scale = side / kWindowIconSide;
    std::vector<uint32_t> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // At side 32 the scale is 2, so x 5, y 3 reads drawn pixel (2, 1), whose bytes start
            // at 54.
            const auto at = static_cast<std::size_t>(((y / scale) * kWindowIconSide + x / scale) * 3);
            pixels[static_cast<std::size_t>(y * side + x)] = 0xFF000000U | (uint32_t { kWindowIconRgb[at] } << 16)
                                                            | (uint32_t { kWindowIconRgb[at + 1] } << 8)
                                                            | kWindowIconRgb[at + 2];
        }
    return pixels;
}

}  // namespace bp::platform
