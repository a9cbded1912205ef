#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace bp::platform {

// The program's icon as the window shows it: the drawing of
// data/bitpaint-icon.txt in the colours of DEFAULT.PAL, 16 pixels a side,
// red, green and blue bytes row after row (built in, so the window has its
// icon wherever the program runs from).
constexpr int kWindowIconSide = 16;
extern const std::array<uint8_t, kWindowIconSide * kWindowIconSide * 3> kWindowIconRgb;

// The icon at `side` pixels a side (a multiple of 16), each drawn pixel
// repeated, as opaque 32-bit ARGB pixels row after row.
std::vector<uint32_t> windowIconPixels(int side);

}  // namespace bp::platform
