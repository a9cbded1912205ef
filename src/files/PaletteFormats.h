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

// The largest text palette read; a larger file that begins as one is refused
// (GIMP's own palettes are a few kilobytes).
constexpr std::size_t kLargestTextPalette = 16 * 1024 * 1024;
// How much of a larger file tells whether it begins as a text palette.
constexpr std::size_t kTextPaletteStart = 64 * 1024;

// An eight-bit component to the palette's 64 levels, rounded: the inverse of
// the colour table's widening, so a colour written out comes back as it was.
constexpr uint8_t sixBit(uint8_t eight) { return static_cast<uint8_t>((eight * 63U + 127U) / 255U); }

struct PaletteText {
    PaletteFormat format { PaletteFormat::Program };
    // In the colour table's units; entries past those read are black.
    std::array<uint8_t, gfx::kPaletteBytes> palette {};
    // How many entries were taken: the file's first 256 at most.
    int16_t entries { 0 };
    // How many entries the file holds, those past 256 too.
    std::size_t held { 0 };
};

// Why a text palette was refused: a line at fault (from 1), a palette
// without colours, or a file too large to be one; `reason` says what is
// wrong, in words that follow "line N" ("is not a colour ...") or alone.
struct PaletteTextProblem {
    enum class Fault : uint8_t { Line, NoColours, TooLarge };
    Fault fault { Fault::Line };
    std::size_t line { 0 };
    std::string reason {};
};

// A text read as a palette of another tool: the palette, or why a text that
// begins as one is refused; neither when it is none of them (such a file is
// the program's own palette, read from its end).
struct PaletteTextRead {
    std::optional<PaletteText> palette {};
    std::optional<PaletteTextProblem> problem {};
};

// Reads a palette of another tool's text formats, recognised by how the text
// begins, not by a file name: a first line "GIMP Palette" or "JASC-PAL", a
// first line "; paint.net ..." or ';' comments before an AARRGGBB line, or a
// first line of RRGGBB. The rest must then be that format whole, with at
// least one colour.
PaletteTextRead readPaletteText(std::string_view text);
// Only the palette of readPaletteText: nothing when refused or none.
std::optional<PaletteText> parsePaletteText(std::string_view text);
// Whether the start of a file (its first kTextPaletteStart bytes or all of
// it) begins as one of those formats.
bool beginsAsTextPalette(std::string_view start);

// The problem as the command-line tools tell it: "line 4 is not ...", or the
// reason alone when no line is at fault.
std::string problemText(const PaletteTextProblem& problem);

// The format Save Palette writes for a file name: GIMP's for one ending
// ".gpl", hex for ".hex" (any case), the program's own for any other.
PaletteFormat paletteFormatForName(std::string_view name);

// The 256 entries as a GIMP palette named `name`, and as hex lines.
std::string gimpPaletteText(gfx::ConstPalette palette, std::string_view name);
std::string hexPaletteText(gfx::ConstPalette palette);

}  // namespace bp::files
