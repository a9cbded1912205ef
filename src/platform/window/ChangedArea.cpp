#include "platform/window/ChangedArea.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace bp::platform {

ChangedArea::Rect ChangedArea::between(const uint8_t* a, const uint8_t* b, int width, int height)
{
    const auto w = static_cast<std::size_t>(width);
    int top = -1;
    int bottom = -1;
    int left = width;
    int right = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* ra = a + static_cast<std::size_t>(y) * w;
        const uint8_t* rb = b + static_cast<std::size_t>(y) * w;
        if (std::memcmp(ra, rb, w) == 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        // Only the columns not yet inside the rectangle need looking at.
        int x = 0;
        while (x < left && ra[x] == rb[x])
            ++x;
        left = std::min(left, x);
        int z = width - 1;
        while (z > right && ra[z] == rb[z])
            --z;
        right = std::max(right, z);
    }
    if (top < 0)
        return Rect {};
    return Rect { left, top, right - left + 1, bottom - top + 1 };
}

ChangedArea::Rect ChangedArea::ofColours(const uint8_t* screen, int width, int height,
                                         const std::array<bool, 256>& colours)
{
    const auto w = static_cast<std::size_t>(width);
    int top = -1;
    int bottom = -1;
    int left = width;
    int right = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = screen + static_cast<std::size_t>(y) * w;
        int x = 0;
        while (x < width && !colours[row[x]])
            ++x;
        if (x == width)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, x);
        int z = width - 1;
        while (z > right && !colours[row[z]])
            --z;
        right = std::max(right, z);
    }
    if (top < 0)
        return Rect {};
    return Rect { left, top, right - left + 1, bottom - top + 1 };
}

ChangedArea::Rect ChangedArea::clip(const Rect& r, int width, int height)
{
    int x0 = std::max(r.x, 0);
    int y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.width, width);
    int y1 = std::min(r.y + r.height, height);
    if (x1 <= x0 || y1 <= y0)
        return Rect {};
    return Rect { x0, y0, x1 - x0, y1 - y0 };
}

ChangedArea::Rect ChangedArea::unite(const Rect& a, const Rect& b)
{
    if (empty(a))
        return b;
    if (empty(b))
        return a;
    int x0 = std::min(a.x, b.x);
    int y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width);
    int y1 = std::max(a.y + a.height, b.y + b.height);
    return Rect { x0, y0, x1 - x0, y1 - y0 };
}

bool ChangedArea::overlap(const Rect& a, const Rect& b)
{
    if (empty(a) || empty(b))
        return false;
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace bp::platform
