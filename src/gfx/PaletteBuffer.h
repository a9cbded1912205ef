#pragma once

#include <array>
#include <cstdint>

#include "gfx/Palette.h"

namespace bp::gfx {

// An owned copy of a palette that can be loaded into the colour table.
class PaletteBuffer {
public:
    explicit PaletteBuffer(ConstPalette palette);

    void apply() const;
    void copyFrom(ConstPalette palette);

    Palette palette() { return m_palette.data(); }
    ConstPalette palette() const { return m_palette.data(); }

private:
    std::array<uint8_t, kPaletteBytes> m_palette {};
};

}  // namespace bp::gfx
