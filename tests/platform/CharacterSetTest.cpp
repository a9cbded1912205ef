// Checks on the drawn 8x8 character set: faults in the art that a reader would
// notice (missing or duplicated glyphs, letters that touch, arrows that do not
// match, shades out of order, box pieces that do not join), and pictures of
// the set for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CharacterSet.h"
#include "platform/PngWriter.h"
#include "support/TestSupport.h"

namespace bp::platform {
namespace {

using Rows = std::array<uint8_t, 8>;

Rows glyph(int code)
{
    Rows rows {};
    const uint8_t* table = characterSet8x8() + static_cast<std::size_t>(code) * kGlyphBytes;
    for (std::size_t r = 0; r < rows.size(); ++r)
        rows[r] = table[r];
    return rows;
}

bool ink(const Rows& rows, int row, int column)
{
    return (rows[static_cast<std::size_t>(row)] & (0x80U >> column)) != 0;
}

int inkCount(const Rows& rows)
{
    int count = 0;
    for (uint8_t r : rows)
        count += std::popcount(static_cast<unsigned>(r));
    return count;
}

// Column `column` of a glyph as a byte, top row in the most significant bit.
uint8_t columnBits(const Rows& rows, int column)
{
    unsigned bits = 0;
    for (int r = 0; r < 8; ++r)
        if (ink(rows, r, column))
            bits |= 0x80U >> r;
    return static_cast<uint8_t>(bits);
}

std::string show(int code)
{
    std::string text = "glyph " + std::to_string(code) + ":\n";
    for (uint8_t r : glyph(code)) {
        for (int c = 0; c < 8; ++c)
            text += (r & (0x80U >> c)) != 0 ? '#' : '.';
        text += '\n';
    }
    return text;
}

bool isDescender(int code)
{
    return std::string("gjpqy,_").find(static_cast<char>(code)) != std::string::npos;
}

TEST(CharacterSet, PrintableCharactersHaveInkAndBlanksAreBlank)
{
    for (int code = 33; code <= 126; ++code)
        EXPECT_GT(inkCount(glyph(code)), 0) << "code " << code << " is blank";
    EXPECT_EQ(inkCount(glyph(' ')), 0);
    EXPECT_EQ(inkCount(glyph(0)), 0);
}

TEST(CharacterSet, PrintableCharactersAreAllDifferent)
{
    for (int a = 32; a <= 126; ++a)
        for (int b = a + 1; b <= 126; ++b)
            EXPECT_NE(glyph(a), glyph(b)) << "'" << static_cast<char>(a) << "' and '" << static_cast<char>(b)
                                          << "' look the same\n"
                                          << show(a);
}

// Text is set at eight pixels per character: the last column is the gap
// between letters, and the last row the gap between lines except below the
// descenders.
TEST(CharacterSet, PrintableCharactersKeepTheirGaps)
{
    for (int code = 32; code <= 126; ++code) {
        Rows rows = glyph(code);
        EXPECT_EQ(columnBits(rows, 7), 0) << "ink in the gap column\n" << show(code);
        if (!isDescender(code)) {
            EXPECT_EQ(rows[7], 0) << "ink below the baseline\n" << show(code);
        }
    }
}

TEST(CharacterSet, CapitalsAndDigitsStandOnTheBaselineAtFullHeight)
{
    std::string tall = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (char c : tall) {
        Rows rows = glyph(static_cast<unsigned char>(c));
        EXPECT_NE(rows[0], 0) << show(c);
        EXPECT_NE(rows[6], 0) << show(c);
    }
    // Lower-case letters without ascenders leave the top two rows free.
    for (char c : std::string("acemnorsuvwxz")) {
        Rows rows = glyph(static_cast<unsigned char>(c));
        EXPECT_EQ(rows[0] | rows[1], 0) << show(c);
        EXPECT_NE(rows[6], 0) << show(c);
    }
}

// The pairs a reader most easily confuses differ in more than a pixel or two.
TEST(CharacterSet, LookAlikesDifferClearly)
{
    const std::array<std::pair<char, char>, 9> pairs { {
        { 'O', '0' }, { 'l', '1' }, { 'I', '1' }, { 'I', 'l' }, { 'S', '5' },
        { 'B', '8' }, { 'Z', '2' }, { 'D', 'O' }, { 'g', 'q' },
    } };
    for (auto [a, b] : pairs) {
        Rows ra = glyph(static_cast<unsigned char>(a));
        Rows rb = glyph(static_cast<unsigned char>(b));
        int differing = 0;
        for (std::size_t r = 0; r < ra.size(); ++r)
            differing += std::popcount(static_cast<unsigned>(ra[r] ^ rb[r]));
        EXPECT_GE(differing, 4) << show(a) << show(b);
    }
}

// The arrows share the 7x7 box of the letters (row 7 and column 7 blank), so
// their mirror images stay in it.
TEST(CharacterSet, ArrowsAreMirrorImagesAndPointTheirWay)
{
    constexpr int up = 24, down = 25, right = 26, left = 27;
    for (int code : { up, down, right, left }) {
        Rows rows = glyph(code);
        EXPECT_EQ(rows[7], 0) << show(code);
        EXPECT_EQ(columnBits(rows, 7), 0) << show(code);
        EXPECT_GT(inkCount(rows), 0) << show(code);
    }
    Rows u = glyph(up), d = glyph(down), r = glyph(right), l = glyph(left);
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 7; ++column) {
            EXPECT_EQ(ink(u, row, column), ink(d, 6 - row, column)) << row << "," << column;
            EXPECT_EQ(ink(r, row, column), ink(l, row, 6 - column)) << row << "," << column;
        }
    // The point is the narrow end: the up arrow's top row, the right arrow's
    // right column.
    EXPECT_LT(std::popcount(static_cast<unsigned>(u[0])), std::popcount(static_cast<unsigned>(u[6])));
    EXPECT_LT(std::popcount(static_cast<unsigned>(columnBits(r, 6))),
              std::popcount(static_cast<unsigned>(columnBits(r, 0))));
}

TEST(CharacterSet, ShadesDarkenEvenlyUpToTheFullBlock)
{
    const std::array<int, 4> shades { 0xB0, 0xB1, 0xB2, 0xDB };
    const std::array<int, 4> expectedInk { 16, 32, 48, 64 };
    for (std::size_t i = 0; i < shades.size(); ++i) {
        Rows rows = glyph(shades[i]);
        EXPECT_EQ(inkCount(rows), expectedInk[i]) << show(shades[i]);
        // A regular dither: every row, and every quarter of the cell, carries
        // the same share.
        for (std::size_t r = 0; r < rows.size(); ++r)
            EXPECT_EQ(std::popcount(static_cast<unsigned>(rows[r])), expectedInk[i] / 8) << show(shades[i]);
        for (int quarter = 0; quarter < 4; ++quarter) {
            int count = 0;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    count += ink(rows, (quarter / 2) * 4 + r, (quarter % 2) * 4 + c) ? 1 : 0;
            EXPECT_EQ(count, expectedInk[i] / 4) << show(shades[i]);
        }
    }
}

TEST(CharacterSet, HalfBlocksCoverTheirHalves)
{
    struct Case {
        int code;
        Rows rows;
    };
    const std::array<Case, 4> cases { {
        { 0xDC, { 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF } },
        { 0xDD, { 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0 } },
        { 0xDE, { 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F } },
        { 0xDF, { 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0 } },
    } };
    for (const Case& c : cases)
        EXPECT_EQ(glyph(c.code), c.rows) << show(c.code);
}

// The straight lines: a single or double line runs from edge to edge.
TEST(CharacterSet, StraightLinesRunEdgeToEdge)
{
    for (int code : { 0xB3, 0xBA }) {
        Rows rows = glyph(code);
        for (uint8_t r : rows)
            EXPECT_EQ(r, rows[0]) << show(code);
        EXPECT_NE(rows[0], 0) << show(code);
    }
    for (int code : { 0xC4, 0xCD }) {
        Rows rows = glyph(code);
        int lines = 0;
        for (uint8_t r : rows) {
            EXPECT_TRUE(r == 0 || r == 0xFF) << show(code);
            lines += r == 0xFF ? 1 : 0;
        }
        EXPECT_GT(lines, 0) << show(code);
    }
    // A double line is two separate lines; a single line one band.
    auto bands = [](uint8_t bits) {
        int count = 0;
        for (int c = 0; c < 8; ++c)
            if ((bits & (0x80U >> c)) != 0 && (c == 0 || (bits & (0x80U >> (c - 1))) == 0))
                ++count;
        return count;
    };
    EXPECT_EQ(bands(glyph(0xB3)[0]), 1);
    EXPECT_EQ(bands(glyph(0xBA)[0]), 2);
    EXPECT_EQ(bands(columnBits(glyph(0xC4), 0)), 1);
    EXPECT_EQ(bands(columnBits(glyph(0xCD), 0)), 2);
}

// Every box piece meets its neighbours: at each edge it shows exactly the
// cross-section of the straight line of that weight, or nothing.
TEST(CharacterSet, BoxPiecesJoinAtTheCellEdges)
{
    struct Piece {
        int code;
        int up, down, left, right;  // 0 none, 1 single, 2 double
    };
    const std::array<Piece, 40> pieces { {
        { 0xB3, 1, 1, 0, 0 }, { 0xB4, 1, 1, 1, 0 }, { 0xB5, 1, 1, 2, 0 }, { 0xB6, 2, 2, 1, 0 },
        { 0xB7, 0, 2, 1, 0 }, { 0xB8, 0, 1, 2, 0 }, { 0xB9, 2, 2, 2, 0 }, { 0xBA, 2, 2, 0, 0 },
        { 0xBB, 0, 2, 2, 0 }, { 0xBC, 2, 0, 2, 0 }, { 0xBD, 2, 0, 1, 0 }, { 0xBE, 1, 0, 2, 0 },
        { 0xBF, 0, 1, 1, 0 }, { 0xC0, 1, 0, 0, 1 }, { 0xC1, 1, 0, 1, 1 }, { 0xC2, 0, 1, 1, 1 },
        { 0xC3, 1, 1, 0, 1 }, { 0xC4, 0, 0, 1, 1 }, { 0xC5, 1, 1, 1, 1 }, { 0xC6, 1, 1, 0, 2 },
        { 0xC7, 2, 2, 0, 1 }, { 0xC8, 2, 0, 0, 2 }, { 0xC9, 0, 2, 0, 2 }, { 0xCA, 2, 0, 2, 2 },
        { 0xCB, 0, 2, 2, 2 }, { 0xCC, 2, 2, 0, 2 }, { 0xCD, 0, 0, 2, 2 }, { 0xCE, 2, 2, 2, 2 },
        { 0xCF, 1, 0, 2, 2 }, { 0xD0, 2, 0, 1, 1 }, { 0xD1, 0, 1, 2, 2 }, { 0xD2, 0, 2, 1, 1 },
        { 0xD3, 2, 0, 0, 1 }, { 0xD4, 1, 0, 0, 2 }, { 0xD5, 0, 1, 0, 2 }, { 0xD6, 0, 2, 0, 1 },
        { 0xD7, 2, 2, 1, 1 }, { 0xD8, 1, 1, 2, 2 }, { 0xD9, 1, 0, 1, 0 }, { 0xDA, 0, 1, 0, 1 },
    } };
    // Cross-sections of the straight lines: which columns a vertical line
    // inks, which rows a horizontal one inks.
    const std::array<uint8_t, 3> vertical { 0, glyph(0xB3)[0], glyph(0xBA)[0] };
    const std::array<uint8_t, 3> horizontal { 0, columnBits(glyph(0xC4), 0), columnBits(glyph(0xCD), 0) };
    for (const Piece& p : pieces) {
        Rows rows = glyph(p.code);
        EXPECT_EQ(rows[0], vertical[static_cast<std::size_t>(p.up)]) << "top edge\n" << show(p.code);
        EXPECT_EQ(rows[7], vertical[static_cast<std::size_t>(p.down)]) << "bottom edge\n" << show(p.code);
        EXPECT_EQ(columnBits(rows, 0), horizontal[static_cast<std::size_t>(p.left)]) << "left edge\n"
                                                                                     << show(p.code);
        EXPECT_EQ(columnBits(rows, 7), horizontal[static_cast<std::size_t>(p.right)]) << "right edge\n"
                                                                                      << show(p.code);
    }
}

// The corners of a box, followed along their lines from the edge into the
// cell, reach the crossing line without a gap.
TEST(CharacterSet, BoxCornersAreClosed)
{
    // A four-connected walk over the ink from one edge pixel must reach the
    // other edge: the corner is one piece of line.
    auto connected = [](const Rows& rows, int fromRow, int fromColumn, int toRow, int toColumn) {
        std::array<bool, 64> seen {};
        std::vector<std::pair<int, int>> todo { { fromRow, fromColumn } };
        while (!todo.empty()) {
            auto [r, c] = todo.back();
            todo.pop_back();
            if (r < 0 || r > 7 || c < 0 || c > 7 || seen[static_cast<std::size_t>(r * 8 + c)] || !ink(rows, r, c))
                continue;
            seen[static_cast<std::size_t>(r * 8 + c)] = true;
            todo.insert(todo.end(), { { r + 1, c }, { r - 1, c }, { r, c + 1 }, { r, c - 1 } });
        }
        return seen[static_cast<std::size_t>(toRow * 8 + toColumn)];
    };
    Rows line = glyph(0xB3);
    int column = std::countl_zero(static_cast<unsigned>(line[0])) - 24;  // leftmost column of the vertical
    Rows doubleLine = glyph(0xCD);
    std::vector<int> lineRows;
    for (int r = 0; r < 8; ++r)
        if (doubleLine[static_cast<std::size_t>(r)] != 0)
            lineRows.push_back(r);
    ASSERT_EQ(lineRows.size(), 2U);
    struct Corner {
        int code;
        int verticalEdgeRow;    // where the single line leaves the cell
        int horizontalEdgeColumn;  // where the double lines leave it
    };
    const std::array<Corner, 4> corners { {
        { 0xD5, 7, 7 }, { 0xB8, 7, 0 }, { 0xD4, 0, 7 }, { 0xBE, 0, 0 },
    } };
    for (const Corner& corner : corners)
        for (int r : lineRows)
            EXPECT_TRUE(connected(glyph(corner.code), corner.verticalEdgeRow, column, r, corner.horizontalEdgeColumn))
                << "line row " << r << "\n"
                << show(corner.code);
}

// Pictures for a person to look at: paper 0, ink 1, the grid between cells 2.
constexpr int kScale = 4;

struct Picture {
    Picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), 0) {}
    void glyphAt(int x, int y, int code)
    {
        Rows rows = glyph(code);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (ink(rows, r, c))
                    for (int dy = 0; dy < kScale; ++dy)
                        for (int dx = 0; dx < kScale; ++dx)
                            set(x + c * kScale + dx, y + r * kScale + dy, 1);
    }
    void text(int x, int y, const std::string& s)
    {
        for (std::size_t i = 0; i < s.size(); ++i)
            glyphAt(x + static_cast<int>(i) * 8 * kScale, y, static_cast<unsigned char>(s[i]));
    }
    void set(int x, int y, uint8_t colour) { pixels[static_cast<std::size_t>(y * width + x)] = colour; }
    bool save(const std::string& name) const
    {
        std::array<uint8_t, 768> colours {};
        const std::array<uint8_t, 9> used { 63, 63, 60, 0, 0, 16, 40, 44, 52 };
        std::copy(used.begin(), used.end(), colours.begin());
        return writeIndexedPng(std::string(BITPAINT_PICTURE_DIR) + "/" + name + ".png", pixels.data(), width, height,
                               colours.data());
    }
    int width { 0 };
    int height { 0 };
    std::vector<uint8_t> pixels {};
};

TEST(CharacterSet, PictureOfTheWholeSet)
{
    constexpr int cell = 8 * kScale + 2;
    Picture picture(16 * cell + 2, 16 * cell + 2);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (x % cell < 2 || y % cell < 2)
                picture.set(x, y, 2);
    for (int code = 0; code < 256; ++code)
        picture.glyphAt(2 + (code % 16) * cell, 2 + (code / 16) * cell, code);
    EXPECT_TRUE(picture.save("platform_charset"));
}

TEST(CharacterSet, PictureOfSampleText)
{
    const std::array<std::string, 7> lines {
        "File  Bit-Map  Colors  Animation  Misc",
        "Please Wait...",
        "0123456789 Sprite 12 of 60",
        "The quick brown fox jumps over the lazy dog.",
        "Il1| O0o S5s B8 Z2z gjpqy \x18\x19\x1a\x1b",
        "\xd5\xcd\xcd\xcd\xcd\xb8 \xb0\xb1\xb2\xdb\xb2\xb1\xb0 \xc9\xcd\xcb\xcd\xbb \xda\xc4\xc2\xc4\xbf",
        "\xb3Save\xb3 \xdc\xdf\xdd\xde    \xcc\xcd\xce\xcd\xb9 \xc3\xc4\xc5\xc4\xb4",
    };
    std::string last = "\xd4\xcd\xcd\xcd\xcd\xbe" + std::string(9, ' ') + "\xc8\xcd\xca\xcd\xbc \xc0\xc4\xc1\xc4\xd9";
    constexpr int lineHeight = 8 * kScale;
    Picture picture(46 * 8 * kScale, static_cast<int>(lines.size() + 1) * lineHeight + 16);
    for (std::size_t i = 0; i < lines.size(); ++i)
        picture.text(8, 8 + static_cast<int>(i) * lineHeight, lines[i]);
    picture.text(8, 8 + static_cast<int>(lines.size()) * lineHeight, last);
    EXPECT_TRUE(picture.save("platform_charset_text"));
}

}  // namespace
}  // namespace bp::platform
