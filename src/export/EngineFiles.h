#pragma once

#include <cstdint>
#include <span>
#include <optional>
#include <string>
#include <vector>

#include "gfx/ColourCycles.h"
#include "gfx/Palette.h"

namespace bp::doc {
class SpriteSet;
}

namespace bp::exporter {

// A named animation of the sheet picture: its sprites in order (zero-based)
// and how long each shows.
struct AtlasTag {
    std::string name {};
    std::vector<int16_t> frames {};
    uint32_t milliseconds { 0 };
};

// NAME=SEQUENCE or NAME=SEQUENCE@MILLISECONDS, the sequence as Quick Animate
// takes it; without a delay, each frame shows `milliseconds`. Nothing when
// the text is none of these.
std::optional<AtlasTag> parseTag(const std::string& text, const doc::SpriteSet& sprites, uint32_t milliseconds);

// Microseconds to the nearest millisecond.
constexpr uint32_t milliseconds(uint32_t microseconds) { return (microseconds + 500U) / 1000U; }

// The name by which a file beside `from` finds `picture`.
std::string pathFrom(const std::string& from, const std::string& picture);

// Where the sprites lie in the sheet picture the exporter wrote.
struct AtlasLayout {
    std::string image {};  // the picture's name, as the JSON file finds it
    int imageWidth { 0 };
    int imageHeight { 0 };
    int spriteWidth { 0 };
    int spriteHeight { 0 };
    int count { 0 };
    int columns { 1 };
    int spacing { 0 };
    int margin { 0 };
    uint32_t milliseconds { 0 };  // each frame's duration
};

// The JSON atlas layout game engines read: "frames", an array with each
// sprite's rectangle in the picture ("frame"), untrimmed and unrotated, and
// its "duration", each frame named by its index ("0", "1", ...); "meta" with
// the picture, its size and "frameTags", each a range "from" "to" of frames
// and its "direction"; and "animations", each tag's frames by name in the
// order they play. A tag that runs up or down the sheet's own frames, or up
// and back (1-8,7-2), at their duration is that range played "forward",
// "reverse" or "pingpong"; any other gets frames of its own after them (the
// same rectangles, in its order, at its duration), played "forward".
// With colour cycles that are on, "meta" holds them too (export/CycleOutput.h).
std::string atlasJson(const AtlasLayout& layout, const std::vector<AtlasTag>& tags,
                      std::span<const gfx::CycleRange> cycles = {});

// A C header for programs that draw into a 320x200 256-colour picture
// themselves: the palette as the colour table takes it (768 values of 0-63)
// and each sprite's palette indexes, row after row, as uint8_t arrays named
// after `name` (made into a C identifier).
std::string cHeader(const doc::SpriteSet& sprites, int16_t count, gfx::ConstPalette palette, const std::string& name,
                    const std::string& sheet, std::span<const gfx::CycleRange> cycles = {});

}  // namespace bp::exporter
