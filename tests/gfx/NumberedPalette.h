#pragma once

#include <array>
#include <cstdint>

#include "gfx/Palette.h"

namespace bp::gfx::test {

// A colour table whose every entry is a colour of its own: red and green
// spell out the entry number (shownEntry reads it back).
inline std::array<uint8_t, kPaletteBytes> numberedPalette()
{
    std::array<uint8_t, kPaletteBytes> t {};
    for (int i = 0; i < 256; ++i) {
        t[static_cast<std::size_t>(i) * 3] = static_cast<uint8_t>(i % 64);
        t[static_cast<std::size_t>(i) * 3 + 1] = static_cast<uint8_t>(i / 64);
        t[static_cast<std::size_t>(i) * 3 + 2] = 7;
    }
    return t;
}

// Which entry of a numbered palette entry `entry` of `table` shows.
inline int shownEntry(const uint8_t* table, int entry)
{
    const auto at = static_cast<std::size_t>(entry) * 3;
    return table[at] + 64 * table[at + 1];
}

}  // namespace bp::gfx::test
