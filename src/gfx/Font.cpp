#include "gfx/Font.h"

#include <cstddef>

#include "platform/CharacterSet.h"

namespace bp::gfx {

void getBiosFont(uint8_t set, const uint8_t*& table, uint8_t& bytesPerGlyph)
{
    // The machine carries one character set, the 8x8 one; every set number
    // reports it, with the 8 bytes per glyph of the graphics mode.
    static_cast<void>(set);
    table = platform::characterSet8x8();
    bytesPerGlyph = static_cast<uint8_t>(platform::kGlyphBytes);
}

void initFont(Font& font)
{
    const uint8_t* table = nullptr;
    uint8_t bytes = 0;
    getBiosFont(3, table, bytes);
    font.glyphWidth = 8;
    font.glyphHeight = 8;
    font.bytesPerGlyph = bytes;
    font.glyphs = table;
}

void drawText(const Font& font, int16_t x, int16_t y, uint8_t colour, const char* text, Surface surface)
{
    constexpr std::size_t kRow = static_cast<std::size_t>(kSurfaceWidth);
    uint8_t* pen = surface + static_cast<std::size_t>(static_cast<uint16_t>(y)) * kRow + static_cast<uint16_t>(x);
    for (; *text != '\0'; ++text) {
        auto code = static_cast<uint8_t>(*text);
        // Glyph offset: the product of two 8-bit values.
        const uint8_t* glyph = font.glyphs + static_cast<uint16_t>(code * font.bytesPerGlyph);
        uint8_t* line = pen;
        for (int16_t r = 0; r < font.glyphHeight; ++r) {
            unsigned bits = glyph[r];
            for (int16_t c = 0; c < font.glyphWidth && c < 8; ++c) {
                if ((bits & (0x80U >> c)) != 0)
                    line[c] = colour;
            }
            line += kRow;
        }
        pen += font.glyphWidth;
    }
}

}  // namespace bp::gfx
