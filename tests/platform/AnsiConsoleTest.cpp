/*
 * Checks AnsiConsole by a round trip. The test fills a TextConsole, has AnsiConsole::image turn it
 * into a string of escapes and UTF-8, and feeds that to a small terminal model that rebuilds an 80
 * by 25 grid. Each rebuilt cell must then match the console's in character and colours, and the
 * terminal's final cursor and colours must be the console's too.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/AnsiConsole.h"
#include "platform/TextConsole.h"

namespace bp::platform {
namespace {

// A small terminal: enough of the escapes to read back what AnsiConsole
// writes (clear, cursor position, colours) and UTF-8 text.
class Terminal {
public:
    struct Cell {
        std::string text { " " };
        int fg { 7 };
        int bg { 0 };
    };

    // Splits the stream into escapes and characters. It returns void because the ASSERT macros
    // need that; they leave only this function, so the caller has to check for a fatal failure
    // itself.
    void feed(const std::string& s)
    {
        std::size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\x1b') {
                ASSERT_LT(i + 1, s.size());
                ASSERT_EQ(s[i + 1], '[');
                // The search starts after the bracket and stops at the command letter: ESC[20;5H
                // yields the arguments "20;5" and the command H.
                std::size_t end = s.find_first_of("HJm", i + 2);
                ASSERT_NE(end, std::string::npos);
                escape(s.substr(i + 2, end - i - 2), s[end]);
                i = end + 1;
                continue;
            }
            auto b = static_cast<unsigned char>(s[i]);
            // The lead byte gives the length of the UTF-8 sequence: 0xE2 is below 0xF0, so three
            // bytes go into one cell.
            std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            ASSERT_GE(m_row, 1);
            // The column may reach 81 after a full row; only a further character fails. Nothing
            // wraps, so the stream must position the cursor for the next row.
            ASSERT_LE(m_column, 80) << "text beyond the last column";
            cell(m_row, m_column) = Cell { s.substr(i, n), m_fg, m_bg };
            ++m_column;
            i += n;
        }
    }

    // Rows and columns count from 1: row 20, column 5 is index 19 * 80 + 4 = 1524.
    Cell& cell(int row, int column) { return m_cells[static_cast<std::size_t>((row - 1) * 80 + column - 1)]; }
    int row() const { return m_row; }
    int column() const { return m_column; }
    int fg() const { return m_fg; }
    int bg() const { return m_bg; }
    bool cleared() const { return m_cleared; }

private:
    void escape(const std::string& args, char command)
    {
        std::vector<int> n;
        std::size_t at = 0;
        // The <= lets an empty string, or the empty part after a last semicolon, through as 0, so
        // n has at least one entry and a bare ESC[m acts as a reset.
        while (at <= args.size()) {
            std::size_t semi = args.find(';', at);
            std::string part = args.substr(at, semi == std::string::npos ? std::string::npos : semi - at);
            n.push_back(part.empty() ? 0 : std::stoi(part));
            if (semi == std::string::npos)
                break;
            at = semi + 1;
        }
        if (command == 'H') {
            m_row = n.at(0);
            m_column = n.at(1);
        } else if (command == 'J') {
            EXPECT_EQ(n.at(0), 2);
            m_cleared = true;
        } else {
            // The terminal's colour order back to the console's.
            constexpr int kConsoleColour[8] = { 0, 4, 2, 6, 1, 5, 3, 7 };
            // Codes apply from left to right, so a 0 wipes out colours set before it. The table
            // swaps red and blue: 31 becomes 4, 44 becomes background 1, and the bright 91 becomes
            // 8 + 4 = 12.
            for (int v : n) {
                if (v == 0) {
                    m_fg = 7;
                    m_bg = 0;
                } else if (v >= 30 && v <= 37) {
                    m_fg = kConsoleColour[v - 30];
                } else if (v >= 90 && v <= 97) {
                    m_fg = 8 + kConsoleColour[v - 90];
                } else if (v >= 40 && v <= 47) {
                    m_bg = kConsoleColour[v - 40];
                } else if (v >= 100 && v <= 107) {
                    m_bg = 8 + kConsoleColour[v - 100];
                } else {
                    ADD_FAILURE() << "unexpected colour " << v;
                }
            }
        }
    }

    std::array<Cell, 80 * 25> m_cells {};
    // Row 0 is off the screen, so text that arrives before any cursor position fails in feed().
    int m_row { 0 };
    int m_column { 0 };
    int m_fg { 7 };
    int m_bg { 0 };
    bool m_cleared { false };
};

TEST(AnsiConsole, TerminalShowsEveryCellInItsColoursAndCharacter)
{
    TextConsole console;
    console.clear();
    // Every colour pair and every character somewhere on the screen.
    for (int i = 0; i < 256; ++i) {
        // For i = 200 this is row 3, column 41, with foreground 8 on background 12.
        console.setCursor(1 + i / 80, 1 + i % 80);
        console.setColours(static_cast<uint8_t>(i % 16), static_cast<uint8_t>(i / 16));
        std::string one(1, static_cast<char>(i == 0 ? ' ' : i));
        if (i == '\r' || i == '\n')
            one = "#";
        console.write(one);
    }
    console.setColours(15, 1);
    console.setCursor(20, 5);
    // The space after \xB8 also ends the hex escape, which would otherwise swallow the B as a
    // digit.
    console.write("\xD5\xCD\xB8 Bitpaint \xB0\xB1\xB2\xDB");
    // Nothing is written after this, so only a closing cursor and colour escape in the image can
    // satisfy the last four checks.
    console.setColours(8, 0);
    console.setCursor(24, 1);

    Terminal t;
    t.feed(AnsiConsole::image(console));
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_TRUE(t.cleared());
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const TextConsole::Cell& c = console.cell(row, column);
            const Terminal::Cell& shown = t.cell(row, column);
            ASSERT_EQ(shown.text, cp437ToUtf8(c.character)) << row << "," << column;
            ASSERT_EQ(shown.fg, c.foreground & 15) << row << "," << column;
            ASSERT_EQ(shown.bg, c.background & 15) << row << "," << column;
        }
    }
    EXPECT_EQ(t.cell(20, 5).text, "\xE2\x95\x92");  // U+2552, the box's top left corner
    // What is written next continues at the console's cursor, in its colours.
    EXPECT_EQ(t.row(), 24);
    EXPECT_EQ(t.column(), 1);
    EXPECT_EQ(t.fg(), 8);
    EXPECT_EQ(t.bg(), 0);
}

}  // namespace
}  // namespace bp::platform
