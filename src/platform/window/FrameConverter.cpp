#include "platform/window/FrameConverter.h"

#include <bit>
#include <cstring>

#include "platform/window/PointerArrow.h"

namespace bp::platform {

namespace {

uint32_t eightBit(uint8_t six) { return ColourTable::eightBit(six); }

// Byte `k` of eight read from memory as one word, in memory order.
constexpr std::size_t byteOf(uint64_t word, int k)
{
    int shift = std::endian::native == std::endian::little ? 8 * k : 8 * (7 - k);
    return static_cast<std::size_t>((word >> shift) & 0xFFU);
}

}  // namespace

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
    convert(screen, lookup(colours), frame);
}

void FrameConverter::convert(const uint8_t* screen, const std::array<uint32_t, ColourTable::kEntries>& lut,
                             uint32_t* frame)
{
    static_assert(kPixels % 8 == 0);
    // Eight pixels a round, their bytes read as one word: half the loads of a
    // byte-by-byte loop, and a body long enough that its speed no longer
    // depends on where the loop happens to be placed in the code.
    for (int i = 0; i < kPixels; i += 8) {
        uint64_t bytes = 0;
        std::memcpy(&bytes, screen + i, sizeof bytes);
        uint32_t* out = frame + i;
        out[0] = lut[byteOf(bytes, 0)];
        out[1] = lut[byteOf(bytes, 1)];
        out[2] = lut[byteOf(bytes, 2)];
        out[3] = lut[byteOf(bytes, 3)];
        out[4] = lut[byteOf(bytes, 4)];
        out[5] = lut[byteOf(bytes, 5)];
        out[6] = lut[byteOf(bytes, 6)];
        out[7] = lut[byteOf(bytes, 7)];
    }
}

void FrameConverter::convert(const uint8_t* screen, const std::array<uint32_t, ColourTable::kEntries>& lut,
                             uint32_t* frame, const PictureLayout::Rect& part)
{
    for (int y = part.y; y < part.y + part.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * kWidth;
        const uint8_t* from = screen + row;
        uint32_t* to = frame + row;
        for (int x = part.x; x < part.x + part.width; ++x)
            to[x] = lut[from[x]];
    }
}

void FrameConverter::convert(const uint8_t* screen, const ColourTable& colours, uint32_t* frame, int pointerX,
                             int pointerY)
{
    convert(screen, colours, frame);
    PointerArrow::draw(frame, kWidth, kHeight, pointerX, pointerY);
}

}  // namespace bp::platform
