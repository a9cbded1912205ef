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

// The animated GIF encodeAnimatedGif makes (the same frames, colour tables,
// delays, disposal, transparency and loop), coded by our own LZW coder: the
// browser build has no giflib. Empty when there is no frame.
std::vector<uint8_t> writeAnimatedGif(const doc::SpriteSet& sprites, const std::vector<int16_t>& frames,
                                      gfx::ConstPalette palette, uint32_t microseconds,
                                      std::span<const gfx::CycleRange> cycles = {});

// The LZW-coded raster of a GIF image of 8-bit `pixels`, in the data
// sub-blocks that follow the image descriptor (the minimum code size first,
// the empty block last).
std::vector<uint8_t> gifRaster(std::span<const uint8_t> pixels);

}  // namespace bp::exporter
