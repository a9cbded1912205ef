/*
 * Draws the text console into a packed buffer of three bytes per pixel. renderConsole() takes a
 * cell's two colours from textModeColours() and its shape from the character set, then writes the
 * 8x8 block straight to its place. The blocks cover the whole picture, so the buffer needs no
 * clearing first.
 */
#include "platform/ConsoleRenderer.h"

#include <cstddef>

#include "platform/CharacterSet.h"

namespace bp::platform {

const std::array<Rgb, 16>& textModeColours()
{
    static constexpr std::array<Rgb, 16> kColours { {
        { 0x00, 0x00, 0x00 }, { 0x00, 0x00, 0xAA }, { 0x00, 0xAA, 0x00 }, { 0x00, 0xAA, 0xAA },
        { 0xAA, 0x00, 0x00 }, { 0xAA, 0x00, 0xAA }, { 0xAA, 0x55, 0x00 }, { 0xAA, 0xAA, 0xAA },
        { 0x55, 0x55, 0x55 }, { 0x55, 0x55, 0xFF }, { 0x55, 0xFF, 0x55 }, { 0x55, 0xFF, 0xFF },
        { 0xFF, 0x55, 0x55 }, { 0xFF, 0x55, 0xFF }, { 0xFF, 0xFF, 0x55 }, { 0xFF, 0xFF, 0xFF },
    } };
    return kColours;
}

void renderConsole(const TextConsole& console, uint8_t* rgb)
{
    const uint8_t* glyphs = characterSet8x8();
    const auto& colours = textModeColours();
    constexpr std::size_t kStride = static_cast<std::size_t>(kConsolePixelWidth) * 3;
    for (int row = 1; row <= TextConsole::kRows; ++row) {
        for (int column = 1; column <= TextConsole::kColumns; ++column) {
            const TextConsole::Cell& cell = console.cell(row, column);
            const Rgb& ink = colours[cell.foreground & 0x0F];
            const Rgb& paper = colours[cell.background & 0x0F];
            // Glyphs lie one after another in code order: character 65 starts at byte 520.
            const uint8_t* glyph = glyphs + static_cast<std::size_t>(cell.character) * kGlyphBytes;
            for (int r = 0; r < 8; ++r) {
                // Cells count from 1 but pixels from 0. The cell at row 2, column 3 starts at 8 *
                // 1920 + 2 * 24 = byte 15408.
                uint8_t* out = rgb + static_cast<std::size_t>((row - 1) * 8 + r) * kStride +
                               static_cast<std::size_t>(column - 1) * 8 * 3;
                for (int c = 0; c < 8; ++c) {
                    const Rgb& colour = (glyph[r] & (0x80U >> c)) != 0 ? ink : paper;
                    *out++ = colour[0];
                    *out++ = colour[1];
                    *out++ = colour[2];
                }
            }
        }
    }
}

}  // namespace bp::platform
