#pragma once

#include <cstdint>

namespace bp::gfx {

// A 320x200 picture of palette indexes, 320 bytes per row, rows top to bottom.
// The screen is one (the machine's screen memory); off-screen surfaces are
// 64,000-byte blocks.
using Surface = uint8_t*;

constexpr int16_t kSurfaceWidth = 320;
constexpr int16_t kSurfaceHeight = 200;
constexpr int32_t kSurfaceBytes = 64000;

// The screen memory of the installed machine.
Surface screenSurface();

}  // namespace bp::gfx
