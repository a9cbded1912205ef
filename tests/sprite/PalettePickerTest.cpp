/*
 * Drives a palette picker with scripted mouse and key actions and checks both the chosen colour
 * and the pixels on the screen. Actions are queued on the bench's machine and take effect only
 * when run() or step() plays them, so each expectation has to follow one of those calls. Colour c
 * lies at column c % 32, row c / 32, and cursor checks are written in those coordinates.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "WidgetBench.h"
#include "platform/KeyCodes.h"

namespace bp::sprite {
namespace {

namespace key = platform::key;

using test::WidgetBench;

class PalettePickerTest : public ::testing::Test {
protected:
    // The picker's cursor box is in colour 7 exactly on the lines of cell (k, j).
    void expectCursorOn(int k, int j)
    {
        // Cells repeat every 5 pixels and neighbours share a line, so the box spans offsets 0 to 5
        // inclusive: cell (5, 1) runs from (183, 163) to (188, 168).
        const int x1 = 158 + k * 5, y1 = 158 + j * 5;
        for (int d = 0; d <= 5; ++d) {
            EXPECT_EQ(b.machine.pixel(x1 + d, y1), 7);
            EXPECT_EQ(b.machine.pixel(x1 + d, y1 + 5), 7);
            EXPECT_EQ(b.machine.pixel(x1, y1 + d), 7);
            EXPECT_EQ(b.machine.pixel(x1 + 5, y1 + d), 7);
        }
        EXPECT_EQ(b.picker->getCol(), k);
        EXPECT_EQ(b.picker->getRow(), j);
    }

    WidgetBench b { 60, 24, 24 };
};

TEST_F(PalettePickerTest, CellsOfFivePixelsHoldEveryColourInside4x4Interiors)
{
    auto [x1, y1, x2, y2] = b.picker->getRect();
    EXPECT_EQ(x1, 158);
    EXPECT_EQ(y1, 158);
    // 32 columns and 8 rows of 5 pixels: 158 + 160 = 318 and 158 + 40 = 198.
    EXPECT_EQ(x2, 318);
    EXPECT_EQ(y2, 198);
    EXPECT_EQ(b.picker->getCellWidth(), 5);
    EXPECT_EQ(b.picker->getCellHeight(), 5);
    for (int c = 0; c < 256; ++c) {
        const int cx = 158 + (c % 32) * 5, cy = 158 + (c / 32) * 5;
        // Offsets 0 and 5 are grid lines, which leaves 1 to 4 for the colour itself.
        for (int dy = 1; dy <= 4; ++dy)
            for (int dx = 1; dx <= 4; ++dx)
                ASSERT_EQ(b.machine.pixel(cx + dx, cy + dy), c) << "colour " << c;
    }
    // Lines between the cells are colour 0, except under the cursor on cell 0.
    EXPECT_EQ(b.machine.pixel(168, 170), 0);
    EXPECT_EQ(b.machine.pixel(318, 198), 0);
    EXPECT_EQ(b.machine.pixel(319, 199), 0);  // outside the shrunk grid
    expectCursorOn(0, 0);
    EXPECT_EQ(b.currentColour().index(), 0);
}

TEST_F(PalettePickerTest, ClickingACellMakesItsIndexCurrent)
{
    int x = 0, y = 0;
    WidgetBench::pickerCell(37, x, y);
    b.machine.click(x, y);
    b.run();
    EXPECT_EQ(b.currentColour().index(), 37);
    expectCursorOn(5, 1);
    EXPECT_EQ(b.machine.pixel(158 + 2, 158 + 2), 0);  // the old box's lines are grid colour again
    EXPECT_EQ(b.machine.pixel(158, 160), 0);

    // Clicking the selected cell again draws its box again.
    b.machine.screenMemory()[163 * 320 + 183] = 0;
    // The pixel just blanked is the box's top left corner, so the cursor check below passes only
    // if this click redraws it.
    b.machine.click(x, y);
    b.run();
    EXPECT_EQ(b.currentColour().index(), 37);
    expectCursorOn(5, 1);
}

TEST_F(PalettePickerTest, DraggingAlongARowPassesThroughEveryColourVisited)
{
    int x = 0, y = 0;
    WidgetBench::pickerCell(0, x, y);
    b.machine.moveTo(x, y).press();
    for (int c = 1; c < 32; ++c) {
        WidgetBench::pickerCell(c, x, y);
        b.machine.moveTo(x, y);
    }
    std::vector<int> seen;
    // Stepping singly records the colour after each action; run() would leave only the last one to
    // look at.
    while (b.machine.stepsLeft() > 0) {
        b.step();
        seen.push_back(b.currentColour().index());
    }
    // The first step only moves the pointer there; the press follows.
    ASSERT_EQ(seen.size(), 33u);
    // One move, one press and 31 further moves make 33 entries, so colour c is found at index c +
    // 1.
    for (int c = 0; c < 32; ++c)
        EXPECT_EQ(seen[static_cast<std::size_t>(c + 1)], c);
    expectCursorOn(31, 0);
}

TEST_F(PalettePickerTest, MovingWithoutTheLeftButtonChoosesNothing)
{
    int x = 0, y = 0;
    WidgetBench::pickerCell(100, x, y);
    b.machine.moveTo(x, y).press(2).release(2);
    b.run();
    EXPECT_EQ(b.currentColour().index(), 0);
    expectCursorOn(0, 0);
}

TEST_F(PalettePickerTest, ArrowsChangeTheColourAtEachStepAndStopAtTheEdges)
{
    int x = 0, y = 0;
    WidgetBench::pickerCell(31, x, y);
    // Colour 31 ends the first row; Right must not wrap to 32 on the next.
    b.machine.click(x, y).key(key::Right);
    b.run();
    EXPECT_EQ(b.currentColour().index(), 31);
    expectCursorOn(31, 0);

    // Down adds 32 and Left takes 1: 31 to 63 to 62.
    b.machine.key(key::Down).key(key::Left);
    b.run();
    EXPECT_EQ(b.currentColour().index(), 62);
    // Six presses reach the last row, 62 + 6 * 32 = 254; the seventh must change nothing.
    for (int i = 0; i < 7; ++i)
        b.machine.key(key::Down);
    b.run();
    EXPECT_EQ(b.currentColour().index(), 254);
    expectCursorOn(30, 7);
}

TEST_F(PalettePickerTest, SpaceOrEscTakeTheCellUnderTheCursorAndEnterTheCellUnderThePointer)
{
    int x = 0, y = 0;
    WidgetBench::pickerCell(70, x, y);
    // The pointer rests on colour 70 while the arrows take the cursor from cell 0 to (1, 1),
    // colour 33, so the two cells differ.
    b.machine.moveTo(x, y).key(key::Right).key(key::Down);
    b.run();
    EXPECT_EQ(b.currentColour().index(), 33);
    for (const uint16_t k : { key::Space, key::Esc }) {
        // A different colour is set first, so that 33 can only come back through the key.
        b.currentColour().set(200);
        b.machine.key(k);
        b.run();
        EXPECT_EQ(b.currentColour().index(), 33);
        expectCursorOn(1, 1);
    }
    b.machine.key(key::Enter);
    b.run();
    EXPECT_EQ(b.currentColour().index(), 70);
    expectCursorOn(6, 2);
}

TEST_F(PalettePickerTest, ShowingAgainResetsTheCurrentColour)
{
    b.currentColour().set(99);
    b.picker->show();
    EXPECT_EQ(b.currentColour().index(), 0);
}

}  // namespace
}  // namespace bp::sprite
