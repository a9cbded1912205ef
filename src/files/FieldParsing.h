#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bp::files {

// Results of the parse operations, with the program's codes as values. A
// positive value, which only the size parsers give, is the sprite count they
// reduced to what fits on a sheet (see reducedTo and reducedCount).
enum class [[nodiscard]] ParseResult : int16_t {
    Accepted = 0,
    BadSpriteNumber = -1,
    CannotOpen = -2,
    BadWidth = -5,
    BadHeight = -6,
    BadCount = -7,
    FileExists = -10,
    BadSequence = -11,
};

// The result of a size parse that reduced the count to `count` (1 or more).
constexpr ParseResult reducedTo(int16_t count) { return static_cast<ParseResult>(count); }
// The count a size parse reduced to, or 0 when the result is no reduction.
constexpr int16_t reducedCount(ParseResult result)
{
    const auto value = static_cast<int16_t>(result);
    return value > 0 ? value : int16_t { 0 };
}
// The values went in (accepted as given, or with the count reduced).
constexpr bool acceptedSizes(ParseResult result) { return static_cast<int16_t>(result) >= 0; }

// A size or count field as a number: leading blanks skipped, an optional sign,
// then digits up to the first other character (none gives 0). Wraps like a
// 32-bit integer instead of overflowing.
int32_t readFieldNumber(std::string_view text);

// True when the file named as typed can be opened for reading (it is closed
// again at once). Names are looked up ignoring case.
bool fileCanBeOpened(std::string_view typed);

// True when a save under the typed name would replace a file: a plain file
// is there (or a link leads to one), whether or not it can be read, or a link
// that leads to no file yet (the save would make one where it points). A
// folder, a device or a pipe is no such file (a save refuses it). Names are
// looked up ignoring case.
bool fileExists(std::string_view typed);

// How many sprites of width x height fit on the 320x200 sheet.
int32_t spritesThatFit(int16_t width, int16_t height);

// Open File: file name, width, height, count. Accepted, a reduced count,
// CannotOpen, BadWidth, BadHeight or BadCount; the out-values and the name
// are written only on Accepted or a reduced count.
ParseResult parseOpenFile(std::string_view nameText, std::string_view widthText, std::string_view heightText,
                          std::string_view countText, std::string& name, int16_t& width, int16_t& height,
                          int16_t& count);

// New Sprite: width, height, count. Accepted, a reduced count, BadWidth,
// BadHeight or BadCount; out-values as for Open File.
ParseResult parseNewSprite(std::string_view widthText, std::string_view heightText, std::string_view countText,
                           int16_t& width, int16_t& height, int16_t& count);

// Save As: always copies the name; FileExists when that file exists (as
// fileExists tells), else Accepted.
ParseResult parseSaveAs(std::string_view nameText, std::string& name);

// Open Palette: CannotOpen (name untouched) when the file cannot be opened,
// else the name is copied and Accepted returned.
ParseResult parseOpenPalette(std::string_view nameText, std::string& name);

// Save Palette: FileExists (name untouched) when the file exists, else the
// name is copied and Accepted returned.
ParseResult parseSavePalette(std::string_view nameText, std::string& name);

// Copy Sprite: sprite numbers counted from 1 in both texts. On Accepted the
// out-values are zero-based indexes below frameCount; otherwise
// BadSpriteNumber and nothing written.
ParseResult parseCopySprite(std::string_view fromText, std::string_view toText, int frameCount, int16_t& source,
                            int16_t& destination);

}  // namespace bp::files
