/*
 * Turns a screen of palette indexes into 32-bit pixels through a colour table rebuilt on each
 * conversion, optionally with the mouse pointer drawn on top.
 */
#include "platform/sdl/FrameConverter.h"

#include "platform/sdl/PointerArrow.h"

namespace bp::platform {

namespace {

// Rounded to nearest, so 0 stays 0 and 63 becomes 255.
uint32_t eightBit(uint8_t six) { return ((six & 0x3FU) * 255U + 31U) / 63U; }

}  // namespace

// Packs each entry as 0xAARRGGBB with full alpha. The six-bit colour (63, 32, 0) becomes (255,
// 130, 0), so 0xFFFF8200.
std::array<uint32_t, ColourTable::kEntries> FrameConverter::lookup(const ColourTable& colours)
{
    std::array<uint32_t, ColourTable::kEntries> lut {};
    const uint8_t* rgb = colours.data();
    for (std::size_t i = 0; i < lut.size(); ++i)
        lut[i] = 0xFF000000U | (eightBit(rgb[i * 3]) << 16) | (eightBit(rgb[i * 3 + 1]) << 8) |
                 eightBit(rgb[i * 3 + 2]);
    return lut;
}

void FrameConverter::convert(const uint8_t* screen, const ColourTable& colours, uint32_t* frame)
{
    const std::array<uint32_t, ColourTable::kEntries> lut = lookup(colours);
    for (int i = 0; i < kPixels; ++i)
        frame[i] = lut[screen[i]];
}

void FrameConverter::convert(const uint8_t* screen, const ColourTable& colours, uint32_t* frame, int pointerX,
                             int pointerY)
{
    // The pointer goes on after the pixels, which would otherwise overwrite it; the screen itself
    // stays untouched.
    convert(screen, colours, frame);
    PointerArrow::draw(frame, kWidth, kHeight, pointerX, pointerY);
}

}  // namespace bp::platform
