/*
 * Checks that text drawn through a font table puts each glyph's set bits into a byte-per-pixel
 * surface in the given colour and leaves every other pixel alone. Hand-made tables pin down bit
 * order, stride and advance; the machine's own 8x8 set then serves to compare whole surfaces with
 * the ink its glyph bytes predict. The last test draws on a headless machine's screen and saves a
 * picture of the character set.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "gfx/Font.h"
#include "gfx/Palette.h"
#include "gfx/Primitives.h"
#include "platform/CharacterSet.h"
#include "support/CaseNames.h"
#include "support/TestSupport.h"

namespace bp::gfx {
namespace {

using Pixels = std::vector<uint8_t>;

uint8_t at(const Pixels& p, int x, int y) { return p[static_cast<std::size_t>(y * kSurfaceWidth + x)]; }

Font romFont()
{
    Font font;
    initFont(font);
    return font;
}

TEST(Font, InitFontTakesTheMachinesEightByEightSet)
{
    // Zeroed first, so that the 8s below can only come from initFont.
    Font font;
    font.glyphWidth = 0;
    font.glyphHeight = 0;
    font.bytesPerGlyph = 0;
    initFont(font);
    EXPECT_EQ(font.glyphWidth, 8);
    EXPECT_EQ(font.glyphHeight, 8);
    EXPECT_EQ(font.bytesPerGlyph, 8);
    // Compares addresses: the font points at the machine's table and holds no copy of it.
    EXPECT_EQ(font.glyphs, platform::characterSet8x8());
}

// A hand-made table shows the bit order, the glyph stride and the glyph width
// independently of the machine's character set.
TEST(DrawText, WalksGlyphBitsFromTheMostSignificantWithTheTableStride)
{
    std::array<uint8_t, 512> table {};
    // Three bytes per glyph; glyph 1: a pixel at the far left of row 0, the far
    // right of row 1 and the pattern 0xA5 in row 2.
    table[3] = 0x80;
    table[4] = 0x01;
    table[5] = 0xA5;
    // Code 0x81 lies past the signed range of char: glyph at 0x81 * 2 = 258.
    table[258] = 0xF0;
    // Width, height, bytes per glyph, table. With a stride of 3, code 1 starts at byte 3.
    Font font { 8, 3, 3, table.data() };

    Pixels s(kSurfaceBytes, 0);
    drawText(font, 10, 20, 7, "\x01", s.data());
    const uint8_t rows[3] = { 0x80, 0x01, 0xA5 };
    // Column c tests bit 0x80 >> c, so 0xA5 must ink columns 0, 2, 5 and 7.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(at(s, 10 + c, 20 + r), (rows[r] & (0x80 >> c)) ? 7 : 0) << r << "," << c;

    // One row but a stride of 2, so the stride can't be taken from the height. Read as a signed
    // char, 0x81 would be -127 and index before the table.
    Font wide { 8, 1, 2, table.data() };
    Pixels t(kSurfaceBytes, 0);
    drawText(wide, 0, 0, 9, "\x81", t.data());
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(at(t, c, 0), c < 4 ? 9 : 0) << c;

    // A narrower glyph width walks fewer bits and advances by that width.
    table[3] = 0xFF;
    Font narrow { 5, 1, 3, table.data() };
    Pixels u(kSurfaceBytes, 0);
    drawText(narrow, 0, 0, 4, "\x01\x01", u.data());
    // Two glyphs 5 wide fill columns 0 to 9. An advance of 8 would leave 5 to 7 blank, and walking
    // all eight bits would ink 10 and 11.
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(at(u, c, 0), c < 10 ? 4 : 0) << c;
}

TEST(DrawText, EmptyTextDrawsNothing)
{
    // A nonzero background, so that writing 0 would show as well as writing the colour.
    Pixels s(kSurfaceBytes, 3);
    drawText(romFont(), 0, 0, 15, "", s.data());
    EXPECT_EQ(s, Pixels(kSurfaceBytes, 3));
}

TEST(DrawText, SpaceChangesNoPixel)
{
    Pixels s(kSurfaceBytes, 3);
    drawText(romFont(), 100, 100, 15, "    ", s.data());
    EXPECT_EQ(s, Pixels(kSurfaceBytes, 3));
}

struct Placement {
    int16_t x;
    int16_t y;
    const char* text;
};

class TextPlacement : public ::testing::TestWithParam<Placement> {};

// n characters cover 8n columns and 8 rows from (x, y); each character lands
// in its own 8-pixel cell with exactly its glyph's ink.
TEST_P(TextPlacement, CharactersFillTheirCellsWithTheirGlyphsOnly)
{
    Placement p = GetParam();
    Font font = romFont();
    Pixels s(kSurfaceBytes, 0);
    drawText(font, p.x, p.y, 12, p.text, s.data());
    std::string text(p.text);
    int inked = 0;
    // The whole surface is walked, so a stray pixel far from the text fails too.
    for (int y = 0; y < kSurfaceHeight; ++y)
        for (int x = 0; x < kSurfaceWidth; ++x) {
            int column = x - p.x;
            int row = y - p.y;
            uint8_t want = 0;
            // For "Hello" at (13, 7), x = 22 gives column 9: character 1, the "e", and its bit
            // 0x80 >> 1.
            if (column >= 0 && column < 8 * static_cast<int>(text.size()) && row >= 0 && row < 8) {
                auto code = static_cast<uint8_t>(text[static_cast<std::size_t>(column / 8)]);
                uint8_t bits = font.glyphs[code * font.bytesPerGlyph + row];
                want = (bits & (0x80 >> (column % 8))) ? 12 : 0;
            }
            inked += want != 0;
            ASSERT_EQ(at(s, x, y), want) << x << "," << y;
        }
    // Without this, a blank character set would pass.
    EXPECT_GT(inked, 0);
}

// The placements at y = 192 and x = 312 end exactly on the last row and the last column.
INSTANTIATE_TEST_SUITE_P(Texts, TextPlacement,
                         ::testing::Values(Placement { 0, 0, "A" }, Placement { 13, 7, "Hello" },
                                           Placement { 0, 192, "Bitpaint 1.0 - Sprite Editor" },
                                           Placement { 312, 100, "Z" }, Placement { 1, 1, "\x18\x19" }),
                         [](const auto& caseInfo) { return bp::test::caseName(caseInfo.param.text, "At", caseInfo.param.x, caseInfo.param.y); });

TEST(DrawText, OverAFilledRectangleKeepsItsColourBetweenStrokesAndRepeatsIdentically)
{
    Font font = romFont();
    Pixels s(kSurfaceBytes, 0);
    // The corners are inclusive: six cells of 8 pixels from 20 end at column 67.
    fillRect(20, 30, 20 + 8 * 6 - 1, 37, 3, s.data());
    drawText(font, 20, 30, 9, "Wxyz#@", s.data());
    int ink = 0;
    int face = 0;
    for (int y = 30; y <= 37; ++y)
        for (int x = 20; x < 20 + 48; ++x) {
            ASSERT_TRUE(at(s, x, y) == 3 || at(s, x, y) == 9) << x << "," << y;
            (at(s, x, y) == 9 ? ink : face)++;
        }
    EXPECT_GT(ink, 0);
    EXPECT_GT(face, 0);
    // Drawing again over the result must change nothing, which an exclusive-or of the colour would
    // not satisfy.
    Pixels once = s;
    drawText(font, 20, 30, 9, "Wxyz#@", s.data());
    EXPECT_EQ(s, once);
}

TEST(DrawText, PictureOfTheCharacterSet)
{
    platform::HeadlessMachine m;
    platform::MachineScope scope(m);
    setVideoMode(0x13);
    setDacColour(1, 0, 0, 42);
    setDacColour(15, 63, 63, 63);
    setDacColour(7, 42, 42, 42);
    Font font = romFont();
    Surface screen = screenSurface();
    fillRect(0, 0, 319, 199, 7, screen);
    // Starts at 1 because code 0 would end the string at once.
    for (int code = 1; code < 128; ++code) {
        char text[2] = { static_cast<char>(code), 0 };
        // Sixteen codes to a row, 18 pixels apart and 12 down: code 65 lands at (34, 56). The last
        // row ends at y = 99, clear of the sentences below.
        drawText(font, static_cast<int16_t>(16 + (code % 16) * 18), static_cast<int16_t>(8 + (code / 16) * 12), 1,
                 text, screen);
    }
    drawText(font, 16, 120, 15, "The quick brown fox jumps", screen);
    drawText(font, 16, 130, 15, "over the lazy dog. 0123456789", screen);
    test::savePicture(m, "gfx_charset");
    // The corner lies outside every cell, so it keeps the fill colour.
    EXPECT_EQ(m.pixel(0, 0), 7);
}

}  // namespace
}  // namespace bp::gfx
