#pragma once

#include <cstdint>

#include "gfx/Surface.h"

namespace bp::gfx {

// 256 entries of red, green, blue, each 0-63: 768 bytes of plain memory.
using Palette = uint8_t*;
using ConstPalette = const uint8_t*;
constexpr int kPaletteBytes = 768;

void setDacBlock(ConstPalette palette, int16_t first, int16_t count);
void readDac(Palette palette);
void setDacColour(int16_t index, uint8_t red, uint8_t green, uint8_t blue);
void waitRetrace();

// Fade the screen to black one step per retrace (plus `delay` microseconds),
// then clear `surface` and load the original colours again.
void fadeOut(Surface surface, uint32_t delay);
// Move the colours of entries first..last one step along by `step` and load.
void cyclePalette(int16_t first, int16_t last, int16_t step);

}  // namespace bp::gfx
