/*
 * Holds its own 768 bytes, so later changes to the source palette show only after another copyFrom
 * and apply.
 */
#include "gfx/PaletteBuffer.h"

#include <cstring>

namespace bp::gfx {

PaletteBuffer::PaletteBuffer(ConstPalette palette) { copyFrom(palette); }

void PaletteBuffer::apply() const { setDacBlock(m_palette.data(), 0, 256); }

void PaletteBuffer::copyFrom(ConstPalette palette) { std::memcpy(m_palette.data(), palette, kPaletteBytes); }

}  // namespace bp::gfx
