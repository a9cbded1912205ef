#pragma once

#include <cstdint>

#include "gfx/Surface.h"

namespace bp::gfx {

// The 8x8 bitmap font of all graphics-mode text.
struct Font {
    int16_t glyphWidth { 8 };
    int16_t glyphHeight { 8 };
    uint8_t bytesPerGlyph { 8 };
    const uint8_t* glyphs { nullptr };
};

// The machine's character set `set` (3: the 8x8 set for codes 0-127).
void getBiosFont(uint8_t set, const uint8_t*& table, uint8_t& bytesPerGlyph);
void initFont(Font& font);

// Draw a zero-terminated text with the first glyph's top left at (x, y); only
// ink pixels are stored.
void drawText(const Font& font, int16_t x, int16_t y, uint8_t colour, const char* text, Surface surface);

}  // namespace bp::gfx
