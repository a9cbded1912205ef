#pragma once

#include <cstdint>

namespace bp::platform {

// The machine's 8x8 character set: 256 glyphs of 8 bytes, one byte per row
// from the top, most significant bit leftmost. Codes 1-127 are the graphics
// mode's text; the code-page-437 shade and box characters are there for the
// text console.
constexpr int kGlyphBytes = 8;
const uint8_t* characterSet8x8();

}  // namespace bp::platform
