#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "input/Input.h"
#include "platform/KeyCodes.h"
#include "input/Mouse.h"
#include "platform/headless/HeadlessMachine.h"
#include "sprite/SelectGrid.h"

namespace bp::sprite {
namespace {

namespace key = platform::key;

using platform::HeadlessMachine;

// A 24 x 24 grid as the pixel editor's (cells 6 x 7 at (8, 23)-(152, 191)),
// grid colour 4, cursor colour 7, over a screen of colour 9.
class SelectGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m.setVideoMode(0x13);
        std::fill(m.screenMemory(), m.screenMemory() + 64000, uint8_t { 9 });
        grid.show();
    }

    // Move the pointer to (x, y) and hand the polled event to the grid.
    void pointTo(int x, int y)
    {
        m.moveTo(x, y);
        grid.handleEvent(devices.pollInput());
    }
    void pressKey(uint16_t code) { grid.handleEvent(input::Event::key(code)); }

    // The screen as a fresh grid with the cursor on (k, j) draws it.
    std::vector<uint8_t> expectedScreen(int16_t k, int16_t j)
    {
        std::vector<uint8_t> saved(m.screen(), m.screen() + 64000);
        std::fill(m.screenMemory(), m.screenMemory() + 64000, uint8_t { 9 });
        SelectGrid fresh(24, 24, ui::Rect { 5, 19, 155, 195 }, 4, 7, m.screenMemory());
        fresh.show();
        fresh.selectCell(k, j);
        std::vector<uint8_t> want(m.screen(), m.screen() + 64000);
        std::copy(saved.begin(), saved.end(), m.screenMemory());
        return want;
    }

    HeadlessMachine m {};
    platform::MachineScope scope { m };
    input::Input devices {};
    SelectGrid grid {24, 24, ui::Rect { 5, 19, 155, 195 }, 4, 7, m.screenMemory()};
};

TEST_F(SelectGridTest, StartsOnCellZeroDrawnOverItsGridLines)
{
    auto [x1, y1, x2, y2] = grid.cursorRect();
    EXPECT_EQ(x1, 8);
    EXPECT_EQ(y1, 23);
    EXPECT_EQ(x2, 14);
    EXPECT_EQ(y2, 30);
    EXPECT_EQ(m.pixel(8, 23), 7);
    EXPECT_EQ(m.pixel(14, 27), 7);
    EXPECT_EQ(m.pixel(11, 30), 7);
    EXPECT_EQ(m.pixel(20, 23), 4);  // the next cell's top line is grid colour
    EXPECT_EQ(m.pixel(11, 27), 9);  // interiors are not drawn by the grid
    EXPECT_FALSE(grid.isVisible());
}

TEST_F(SelectGridTest, APointerOnTheLineBetweenCellsKeepsTheSelection)
{
    pointTo(14, 25);  // the line between columns 0 and 1
    EXPECT_EQ(grid.getCol(), 0);
    pointTo(15, 25);
    EXPECT_EQ(grid.getCol(), 1);
    pointTo(14, 25);
    EXPECT_EQ(grid.getCol(), 1);
    pointTo(13, 25);
    EXPECT_EQ(grid.getCol(), 0);
    // Rows likewise, with ch = 7: y = 30 is the line between rows 0 and 1.
    pointTo(13, 30);
    EXPECT_EQ(grid.getRow(), 0);
    pointTo(13, 31);
    EXPECT_EQ(grid.getRow(), 1);
}

TEST_F(SelectGridTest, APointerOutsideTheGridChangesNothing)
{
    pointTo(40, 60);
    const std::vector<uint8_t> before(m.screen(), m.screen() + 64000);
    for (const auto& p : { std::pair { 7, 60 }, { 153, 60 }, { 40, 22 }, { 40, 192 } }) {
        pointTo(p.first, p.second);
        EXPECT_EQ(std::vector<uint8_t>(m.screen(), m.screen() + 64000), before) << p.first << "," << p.second;
    }
    EXPECT_EQ(grid.getCol(), 5);
    EXPECT_EQ(grid.getRow(), 5);
}

TEST_F(SelectGridTest, AJumpAcrossManyCellsMovesThereAtOnceAndLeavesNoTrace)
{
    pointTo(150, 190);  // bottom-right cell
    EXPECT_EQ(grid.getCol(), 23);
    EXPECT_EQ(grid.getRow(), 23);
    EXPECT_EQ(std::vector<uint8_t>(m.screen(), m.screen() + 64000), expectedScreen(23, 23));
    pointTo(70, 100);
    pointTo(100, 30);
    EXPECT_EQ(grid.getCol(), 15);
    EXPECT_EQ(grid.getRow(), 1);  // y = 30 is on the line above row 1, reached from below
    EXPECT_EQ(std::vector<uint8_t>(m.screen(), m.screen() + 64000), expectedScreen(15, 1));
    pointTo(9, 24);
    EXPECT_EQ(std::vector<uint8_t>(m.screen(), m.screen() + 64000), expectedScreen(0, 0));
}

TEST_F(SelectGridTest, ArrowsMoveOneCellAndStopAtTheEdges)
{
    struct Step {
        uint16_t key;
        int16_t col, row;
    };
    const Step steps[] = { { key::Left, 0, 0 },  { key::Up, 0, 0 },    { key::Right, 1, 0 },
                           { key::Down, 1, 1 },  { key::Down, 1, 2 },  { key::Left, 0, 2 },
                           { key::Enter, 0, 2 }, { key::Up, 0, 1 } };
    for (const Step& s : steps) {
        pressKey(s.key);
        EXPECT_EQ(grid.getCol(), s.col);
        EXPECT_EQ(grid.getRow(), s.row);
    }
    EXPECT_EQ(std::vector<uint8_t>(m.screen(), m.screen() + 64000), expectedScreen(0, 1));

    grid.selectCell(23, 23);
    pressKey(key::Right);
    pressKey(key::Down);
    EXPECT_EQ(grid.getCol(), 23);
    EXPECT_EQ(grid.getRow(), 23);
}

TEST_F(SelectGridTest, AKeyThatDoesNotMoveStillRedrawsTheCursor)
{
    grid.selectCell(23, 0);
    // Something paints over the cursor box.
    auto [x1, y1, x2, y2] = grid.cursorRect();
    m.screenMemory()[y1 * 320 + x1] = 55;
    m.screenMemory()[y2 * 320 + x2] = 55;
    pressKey(key::Right);
    EXPECT_EQ(m.pixel(x1, y1), 7);
    EXPECT_EQ(m.pixel(x2, y2), 7);
}

TEST_F(SelectGridTest, ErasingInAnotherColourDrawsTheOldBoxInIt)
{
    grid.followEvent(input::Event::key(key::Right), 12);
    EXPECT_EQ(m.pixel(8, 25), 12);   // old box's left side
    EXPECT_EQ(m.pixel(14, 25), 7);   // shared side: the new box is drawn last
    EXPECT_EQ(m.pixel(17, 23), 7);
    EXPECT_EQ(grid.getCursorColour(), 7);
}

TEST(SelectGridShifted, APointerOnTheOuterLineNeverSelectsACellOutsideTheGrid)
{
    // With the cursor shifted off the lines (as the pixel editor does with its
    // lines off), a pointer on the outer left or top line lies beyond the
    // first cell; the selection stays on the first column and row.
    HeadlessMachine m;
    platform::MachineScope scope(m);
    input::Input devices;
    m.setVideoMode(0x13);
    SelectGrid grid(24, 24, ui::Rect { 5, 19, 155, 195 }, 0, 7, m.screenMemory());
    grid.setCursorRect(ui::Rect { 9, 24, 14, 30 });
    m.moveTo(8, 23);
    grid.handleEvent(devices.pollInput());
    EXPECT_EQ(grid.getCol(), 0);
    EXPECT_EQ(grid.getRow(), 0);
}

}  // namespace
}  // namespace bp::sprite
