/*
 * Writes text to fresh consoles and checks the cells, rows and cursor position they report
 * afterwards. Rows run from 1 to 25 and columns from 1 to 80. No console is shared between tests,
 * so each starts from a blank screen with the cursor at row 1, column 1. The code page 437 checks
 * at the end need no console.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/TextConsole.h"

namespace bp::platform {
namespace {

// A blank row gives an empty string: find_last_not_of returns npos, and npos + 1 wraps to 0.
std::string trimmed(const TextConsole& c, int row)
{
    std::string text = c.rowText(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(TextConsole, WritesAtTheCursorInTheCurrentColours)
{
    TextConsole c;
    c.setCursor(3, 10);
    c.setColours(14, 1);
    c.write("Hi");
    EXPECT_EQ(c.cell(3, 10), (TextConsole::Cell { 'H', 14, 1 }));
    EXPECT_EQ(c.cell(3, 11), (TextConsole::Cell { 'i', 14, 1 }));
    EXPECT_EQ(c.cell(3, 12), (TextConsole::Cell { ' ', 7, 0 }));
    EXPECT_EQ(c.cursorRow(), 3);
    EXPECT_EQ(c.cursorColumn(), 12);
}

TEST(TextConsole, CarriageReturnAndLineFeedMoveTheCursorOnly)
{
    TextConsole c;
    // After "abc" the CR goes back to column 1, where X replaces the a and leaves the cursor in
    // column 2; that is the column Y gets one row down.
    c.write("abc\rX\nY");
    EXPECT_EQ(trimmed(c, 1), "Xbc");
    EXPECT_EQ(trimmed(c, 2), " Y");  // LF keeps the column
    c.write("\r\nZ");
    EXPECT_EQ(trimmed(c, 3), "Z");
}

TEST(TextConsole, WrapsAtColumnEightyAndScrollsAtTheBottom)
{
    TextConsole c;
    // The 80 a's fill row 1, so the b lands at row 2, column 1 and the cursor ends in column 2.
    c.write(std::string(80, 'a') + "b");
    EXPECT_EQ(c.cursorRow(), 2);
    EXPECT_EQ(c.cursorColumn(), 2);
    EXPECT_EQ(trimmed(c, 2), "b");

    TextConsole s;
    s.write("top\r\n");
    s.setCursor(25, 1);
    s.write("last\r\nnew");
    EXPECT_EQ(s.cursorRow(), 25);
    EXPECT_EQ(trimmed(s, 24), "last");
    EXPECT_EQ(trimmed(s, 25), "new");
    EXPECT_EQ(trimmed(s, 1), "");  // "top" scrolled away

    TextConsole w;
    w.setCursor(25, 80);
    w.write("xy");  // the last cell wraps into a scroll
    EXPECT_EQ(w.cell(24, 80).character, 'x');
    EXPECT_EQ(trimmed(w, 25), "y");
}

TEST(TextConsole, ClearFillsWithTheCurrentColoursAndHomesTheCursor)
{
    TextConsole c;
    c.write("junk");
    c.setColours(15, 4);
    c.clear();
    EXPECT_EQ(c.cell(25, 80), (TextConsole::Cell { ' ', 15, 4 }));
    EXPECT_EQ(c.cursorRow(), 1);
    EXPECT_EQ(c.cursorColumn(), 1);
}

TEST(TextConsole, CursorPositionsAreKeptOnTheScreen)
{
    TextConsole c;
    // Each coordinate is clamped by itself: row 0 becomes 1 and column 99 becomes 80.
    c.setCursor(0, 99);
    EXPECT_EQ(c.cursorRow(), 1);
    EXPECT_EQ(c.cursorColumn(), 80);
}

TEST(TextConsole, ListenerHearsEveryChange)
{
    TextConsole c;
    int changes = 0;
    c.setChangeListener([&changes] { ++changes; });
    c.write("a");
    c.setCursor(2, 2);
    c.clear();
    EXPECT_EQ(changes, 3);
}

TEST(Cp437, ControlAndHighCharactersMapToTheirGlyphs)
{
    EXPECT_EQ(cp437ToUnicode('A'), U'A');
    EXPECT_EQ(cp437ToUnicode(0x18), U'\u2191');
    EXPECT_EQ(cp437ToUnicode(0xB0), U'\u2591');
    EXPECT_EQ(cp437ToUnicode(0xDB), U'\u2588');
    EXPECT_EQ(cp437ToUtf8(0xC9), "\u2554");
    EXPECT_EQ(cp437ToUtf8(0x82), "\u00e9");
}

}  // namespace
}  // namespace bp::platform
