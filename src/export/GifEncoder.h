#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gfx/ColourCycles.h"

#include "gfx/Palette.h"

namespace bp::doc {
class SpriteSet;
}

namespace bp::exporter {

// The unit of GIF delays, a hundredth of a second, in microseconds.
constexpr uint32_t kGifDelayUnit = 10'000;

// Hundredths of a second nearest to `microseconds`, and at least one: a GIF
// frame of no delay shows for as long as each viewer likes, and the colours
// of cycles would stand still from frame to frame.
uint16_t gifDelay(uint32_t microseconds);

// An animated GIF of the set's frames in the order given (zero-based
// indexes), each shown for `microseconds` (as gifDelay rounds it), looping
// for ever. One colour table of 256 entries from `palette`; colour 0 is
// transparent and each frame replaces the one before.
// With colour cycles that are on, each frame carries its own colour table:
// the palette as the cycles turn it at that frame's time (its number times
// the delay the GIF stores). Empty on failure.
std::vector<uint8_t> encodeAnimatedGif(const doc::SpriteSet& sprites, const std::vector<int16_t>& frames,
                                       gfx::ConstPalette palette, uint32_t microseconds,
                                       std::span<const gfx::CycleRange> cycles = {});

}  // namespace bp::exporter
