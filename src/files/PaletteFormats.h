#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/Palette.h"

namespace bp::files {

// The palette files of other tools, besides the program's own (a palette in
// the last 768 bytes of a file, each component times 4).
enum class PaletteFormat : uint8_t {
    Program,
    Gimp,      // "GIMP Palette", then "R G B name" lines of 0-255
    Jasc,      // "JASC-PAL", "0100", the count, then "R G B" lines
    PaintNet,  // ';' comments and AARRGGBB lines in hex
    Hex,       // one RRGGBB a line
};

// Palettes of other tools are text of a few kilobytes; a larger file is read
// only as the program's own palette, from its end.
constexpr std::size_t kLargestTextPalette = 256 * 1024;

// An eight-bit component to the palette's 64 levels, rounded: the inverse of
// the colour table's widening, so a colour written out comes back as it was.
constexpr uint8_t sixBit(uint8_t eight) { return static_cast<uint8_t>((eight * 63U + 127U) / 255U); }

struct PaletteText {
    PaletteFormat format { PaletteFormat::Program };
    // In the colour table's units; entries past those read are black.
    std::array<uint8_t, gfx::kPaletteBytes> palette {};
    // How many entries the file held, up to 256 (any past 256 are left out).
    int16_t entries { 0 };
};

// Reads a palette of another tool's text formats, recognised by the text
// itself, not by a file name. Nothing when the text is none of them whole
// (such a file is read as the program's own palette, from its end).
std::optional<PaletteText> parsePaletteText(std::string_view text);

// The format Save Palette writes for a file name: GIMP's for one ending
// ".gpl", hex for ".hex" (any case), the program's own for any other.
PaletteFormat paletteFormatForName(std::string_view name);

// The 256 entries as a GIMP palette named `name`, and as hex lines.
std::string gimpPaletteText(gfx::ConstPalette palette, std::string_view name);
std::string hexPaletteText(gfx::ConstPalette palette);

}  // namespace bp::files
