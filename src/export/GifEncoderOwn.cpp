// The browser build's GIFs: our own LZW coder, as that build has no giflib.
#include "export/GifEncoder.h"
#include "export/GifWriter.h"

namespace bp::exporter {

std::vector<uint8_t> encodeAnimatedGif(const doc::SpriteSet& sprites, const std::vector<int16_t>& frames,
                                       gfx::ConstPalette palette, uint32_t microseconds,
                                       std::span<const gfx::CycleRange> cycles)
{
    return writeAnimatedGif(sprites, frames, palette, microseconds, cycles);
}

}  // namespace bp::exporter
