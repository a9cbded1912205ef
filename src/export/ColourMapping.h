#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "export/PictureReader.h"
#include "files/PaletteFormats.h"
#include "gfx/Palette.h"

namespace bp::exporter {

using SheetPalette = std::array<uint8_t, gfx::kPaletteBytes>;

using files::sixBit;

// Cuts a picture into the cells of a grid: `width` x `height` each, `columns`
// to a row, `spacing` pixels between neighbours and `margin` around the edge;
// the first `count` cells, row after row. Each cell keeps the picture's
// indexes and colour map.
std::vector<Picture> cutCells(const Picture& sheet, int width, int height, int columns, int spacing, int margin,
                              int count);

enum class MappingProblem : uint8_t {
    None,
    TooManyColours,  // more than a palette holds, and no palette given
    NotInPalette,    // a colour the given palette lacks (without nearest)
};

// Where a palette of the pictures' own colours puts them.
enum class OwnColours : uint8_t {
    // From entry 16, entries 0 to 15 the interface's colours as DEFAULT.PAL
    // has them; more colours than the 240 after those take the whole palette.
    AfterInterface,
    // From entry 1 (from 0 when they hold 256 and no transparent pixel).
    WholePalette,
};

// The entries the interface draws with, which a palette of the pictures' own
// colours keeps.
constexpr std::size_t kInterfaceEntries = 16;

struct MappedSprites {
    MappingProblem problem { MappingProblem::None };
    // The pictures' own colours were asked to follow the interface's but
    // were too many, and took the whole palette.
    bool tookWholePalette { false };
    // For a palette of the pictures' own colours (and TooManyColours): how
    // many different colours the pictures hold, with one more for colour 0
    // when some pixels are fully transparent (and then `transparent`).
    std::size_t colours { 0 };
    bool transparent { false };
    // NotInPalette: the first pixel whose colour the palette lacks (its
    // picture from 0, its place and its eight-bit colour).
    std::size_t picture { 0 };
    int x { 0 };
    int y { 0 };
    std::array<uint8_t, 3> colour {};

    // The sprites' pixels as indexes into `palette`, one vector a picture.
    std::vector<std::vector<uint8_t>> sprites {};
    SheetPalette palette {};
};

// Turns equal-sized pictures into sprites of one palette, fully transparent
// pixels always becoming colour 0:
// - without `palette`, indexed pictures that share one colour map keep their
//   indexes and it, but that where pixels of index 0 show beside transparent
//   ones, index 0 and a free index (the map's transparent entry when no pixel
//   shows it) change places, in the map and in the pixels; any others get a
//   palette of their colours in the order they first appear, placed as `own`
//   says;
// - with `palette`, each colour goes to the entry that holds it: first one
//   whose six-bit components it is in either eight-bit form (times 4, or
//   times 255 / 63 rounded), else one it rounds to at the palette's 64
//   levels; with `nearest`, a colour that is no entry in either form goes to
//   the entry nearest to it in CIELAB (the CIE 1976 colour difference).
//   Colour 0 takes an opaque colour only when no other entry holds it (or is
//   as near), as exports show colour 0 clear.
MappedSprites mapColours(const std::vector<Picture>& pictures, const std::optional<SheetPalette>& palette,
                         bool nearest, OwnColours own);

// The palette entry nearest to an eight-bit colour in CIELAB, among entries
// 1 to 255 first and 0 only when it is nearer than them all.
uint8_t nearestEntry(const SheetPalette& palette, uint8_t red, uint8_t green, uint8_t blue);

}  // namespace bp::exporter
