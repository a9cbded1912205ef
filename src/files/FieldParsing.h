#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bp::files {

// Result codes of the parse operations. A positive result of the size parsers
// is the sprite count they reduced to what fits on a sheet.
namespace parse_result {
constexpr int16_t Accepted = 0;
constexpr int16_t BadSpriteNumber = -1;
constexpr int16_t CannotOpen = -2;
constexpr int16_t BadWidth = -5;
constexpr int16_t BadHeight = -6;
constexpr int16_t BadCount = -7;
constexpr int16_t FileExists = -10;
}  // namespace parse_result

// A size or count field as a number: leading blanks skipped, an optional sign,
// then digits up to the first other character (none gives 0). Wraps like a
// 32-bit integer instead of overflowing.
int32_t readFieldNumber(std::string_view text);

// True when the file named as typed can be opened for reading (it is closed
// again at once). Names are looked up ignoring case.
bool fileCanBeOpened(std::string_view typed);

// How many sprites of width x height fit on the 320x200 sheet.
int32_t spritesThatFit(int16_t width, int16_t height);

// Open File: file name, width, height, count. Returns 0, the reduced count,
// -2, -5, -6 or -7; the out-values and the name are written only on 0 or a
// reduced count.
int16_t parseOpenFile(std::string_view nameText, std::string_view widthText, std::string_view heightText,
                      std::string_view countText, std::string& name, int16_t& width, int16_t& height,
                      int16_t& count);

// New Sprite: width, height, count. Returns 0, the reduced count, -5, -6 or -7.
int16_t parseNewSprite(std::string_view widthText, std::string_view heightText, std::string_view countText,
                       int16_t& width, int16_t& height, int16_t& count);

// Save As: always copies the name; returns -10 when that file exists, else 0.
int16_t parseSaveAs(std::string_view nameText, std::string& name);

// Open Palette: -2 (name untouched) when the file cannot be opened, else the
// name is copied and 0 returned.
int16_t parseOpenPalette(std::string_view nameText, std::string& name);

// Save Palette: -10 (name untouched) when the file exists, else the name is
// copied and 0 returned.
int16_t parseSavePalette(std::string_view nameText, std::string& name);

// Copy Sprite: sprite numbers counted from 1 in both texts. On 0 the out-values
// are zero-based indexes below frameCount; otherwise -1 and nothing written.
int16_t parseCopySprite(std::string_view fromText, std::string_view toText, int frameCount, int16_t& source,
                        int16_t& destination);

}  // namespace bp::files
