#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "WidgetBench.h"
#include "doc/LineCells.h"
#include "platform/KeyCodes.h"
#include "support/CaseNames.h"
#include "support/TestSupport.h"

namespace bp::sprite {
namespace {

namespace key = platform::key;

using test::WidgetBench;

struct LayoutCase {
    int16_t width, height;
    int16_t cellWidth, cellHeight;
    int16_t x1, y1, x2, y2;
};

class PixelEditorLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PixelEditorLayout, CellsAndRectangleForTheSpriteSize)
{
    const LayoutCase c = GetParam();
    WidgetBench b(3, c.width, c.height);
    auto [x1, y1, x2, y2] = b.editor->getRect();
    EXPECT_EQ(b.editor->getCellWidth(), c.cellWidth);
    EXPECT_EQ(b.editor->getCellHeight(), c.cellHeight);
    EXPECT_EQ(x1, c.x1);
    EXPECT_EQ(y1, c.y1);
    EXPECT_EQ(x2, c.x2);
    EXPECT_EQ(y2, c.y2);
    // Lines in colour 4 (the cursor, colour 7, sits on cell 0), interiors in the
    // frame's colour 0, nothing outside the rectangle.
    EXPECT_EQ(b.machine.pixel(x2, y2), 4);
    EXPECT_EQ(b.machine.pixel(x1 + c.cellWidth, y2), 4);
    EXPECT_EQ(b.machine.pixel(x1, y1), 7);
    EXPECT_EQ(b.machine.pixel(x1 + 1, y1 + 1), 0);
    EXPECT_EQ(b.machine.pixel(x2 - 1, y2 - 1), 0);
    if (x2 < 155) {
        EXPECT_EQ(b.machine.pixel(x2 + 1, y2), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PixelEditorLayout,
                         ::testing::Values(LayoutCase { 24, 24, 6, 7, 8, 23, 152, 191 },
                                           LayoutCase { 16, 16, 9, 11, 8, 19, 152, 195 },
                                           LayoutCase { 32, 32, 4, 5, 16, 27, 144, 187 },
                                           LayoutCase { 64, 64, 2, 2, 16, 43, 144, 171 },
                                           LayoutCase { 2, 2, 75, 88, 5, 19, 155, 195 },
                                           LayoutCase { 64, 2, 2, 88, 16, 19, 144, 195 }),
                         [](const auto& caseInfo) { return bp::test::caseName("Size", caseInfo.param.width, caseInfo.param.height); });

class PixelEditorTest : public ::testing::Test {
protected:
    void chooseColour(int c)
    {
        int x = 0, y = 0;
        WidgetBench::pickerCell(c, x, y);
        b.machine.click(x, y);
        b.run();
        ASSERT_EQ(b.currentColour().index(), c);
    }
    // A screen point inside cell (k, j) of the 24 x 24 editor.
    static void cellPoint(int k, int j, int& x, int& y)
    {
        x = 8 + k * 6 + 3;
        y = 23 + j * 7 + 3;
    }
    // The cell's interior on the screen is all `colour`.
    void expectCellInterior(int k, int j, int colour)
    {
        for (int y = 23 + j * 7 + 1; y <= 23 + j * 7 + 6; ++y)
            for (int x = 8 + k * 6 + 1; x <= 8 + k * 6 + 5; ++x)
                ASSERT_EQ(b.machine.pixel(x, y), colour) << "cell " << k << "," << j << " at " << x << "," << y;
    }
    int thumbnailPixel(int k, int j)
    {
        int x = 0, y = 0;
        b.thumbnailPixel(b.document->currentSprite(), static_cast<int16_t>(k), static_cast<int16_t>(j), x, y);
        return b.machine.pixel(x, y);
    }

    WidgetBench b { 60, 24, 24 };
};

TEST_F(PixelEditorTest, ALeftClickPaintsFrameCellAndThumbnailAtOnce)
{
    chooseColour(12);
    int x = 0, y = 0;
    cellPoint(3, 5, x, y);
    b.machine.moveTo(x, y).press();
    b.machine.idle();  // stop here: look before the release
    b.step();
    EXPECT_EQ(b.sprites->frame(0)[123], 0);  // moving there paints nothing
    b.step();
    EXPECT_EQ(b.sprites->frame(0)[123], 12);
    expectCellInterior(3, 5, 12);
    EXPECT_EQ(thumbnailPixel(3, 5), 12);
    EXPECT_EQ(b.machine.pixel(174, 36), 12);  // thumbnail 0 draws its frame from (171, 31)
    for (int i = 0; i < 24 * 24; ++i)
        if (i != 123) {
            ASSERT_EQ(b.sprites->frame(0)[i], 0) << i;
        }
    b.run();
}

TEST_F(PixelEditorTest, HoldingTheButtonPaintsTheCellsCrossedAndNothingAfterTheRelease)
{
    chooseColour(40);
    int x = 0, y = 0;
    cellPoint(0, 0, x, y);
    b.machine.moveTo(x, y).press();
    cellPoint(5, 0, x, y);
    b.machine.moveTo(x, y);
    cellPoint(5, 4, x, y);
    b.machine.moveTo(x, y).release();
    cellPoint(9, 9, x, y);
    b.machine.moveTo(x, y);
    b.run();
    const uint8_t* f = b.sprites->frame(0);
    for (int k = 0; k <= 5; ++k)
        EXPECT_EQ(f[k], 40) << "row 0, cell " << k;
    for (int j = 0; j <= 4; ++j)
        EXPECT_EQ(f[j * 24 + 5], 40) << "column 5, cell " << j;
    EXPECT_EQ(f[1 * 24 + 4], 0);  // beside the line
    EXPECT_EQ(f[9 * 24 + 9], 0);  // after the release
    EXPECT_EQ(thumbnailPixel(5, 4), 40);
    EXPECT_EQ(thumbnailPixel(2, 0), 40);
    expectCellInterior(2, 0, 40);
}

using Cell = std::pair<int, int>;

// Where the cursor of the 24 x 24 editor goes, by its own rule: it moves
// only when the pointer leaves its cell's box (borders included), so a
// pointer on a grid line stays in the cell it came from. It starts on cell
// (0, 0).
struct CursorRule {
    int k = 0;
    int j = 0;
    doc::Cell at(int x, int y)
    {
        while (y < 23 + 7 * j && j > 0)
            --j;
        while (y > 23 + 7 * (j + 1) && j < 23)
            ++j;
        while (x < 8 + 6 * k && k > 0)
            --k;
        while (x > 8 + 6 * (k + 1) && k < 23)
            ++k;
        return doc::Cell { static_cast<int16_t>(k), static_cast<int16_t>(j) };
    }
};

struct DragCase {
    const char* name;
    std::vector<std::pair<int, int>> points;  // pressed at the first, released after the last
};

class Drags : public ::testing::TestWithParam<DragCase> {};

// Cells painted by drags: the cells of the line Shift+click paints between
// the cells of two successive positions within the editor, and nothing else.
// A slow drag (a pixel a poll) paints exactly the cells under its positions,
// as a drag always has.
TEST_P(Drags, PaintEveryCellOnTheLineWithinTheEditor)
{
    const DragCase& c = GetParam();
    WidgetBench bench { 60, 24, 24 };
    int px = 0, py = 0;
    WidgetBench::pickerCell(40, px, py);
    bench.machine.click(px, py);
    bench.machine.moveTo(c.points[0].first, c.points[0].second).press();
    for (std::size_t n = 1; n < c.points.size(); ++n)
        bench.machine.moveTo(c.points[n].first, c.points[n].second);
    bench.machine.release().moveTo(0, 100);
    bench.run();

    // The cells painted in the first sprite, and in any (a drag over the
    // sprite list changes the sprite the rest of the stroke goes to).
    std::set<Cell> painted, paintedAny;
    for (int16_t f = 0; f < bench.sprites->frameCount(); ++f)
        for (int j = 0; j < 24; ++j)
            for (int k = 0; k < 24; ++k)
                if (bench.sprites->frame(f)[j * 24 + k] == 40) {
                    paintedAny.insert({ k, j });
                    if (f == 0)
                        painted.insert({ k, j });
                }

    // A fast drag: the cell under each position inside the editor, and where
    // the pointer went out or came back in, the cell of the segment's last or
    // first point inside; between them, while it stays in, the cells of the
    // line Shift+click paints between those two cells.
    const auto in = [](double x, double y) { return x > 8 && x < 152 && y > 23 && y < 191; };
    CursorRule cursor;
    const auto cursorAt = [&cursor](double x, double y) {
        return cursor.at(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    };
    std::set<Cell> expected;
    std::optional<doc::Cell> joint;
    const auto reach = [&](doc::Cell cell) {
        for (const doc::Cell& each : doc::lineCells(joint.value_or(cell), cell))
            expected.insert({ each.k, each.j });
        joint = cell;
    };
    if (in(c.points[0].first, c.points[0].second))
        reach(cursorAt(c.points[0].first, c.points[0].second));
    for (std::size_t n = 1; n < c.points.size(); ++n) {
        const auto [x0, y0] = c.points[n - 1];
        const auto [x1, y1] = c.points[n];
        const int steps = 10 * (std::abs(x1 - x0) + std::abs(y1 - y0));
        std::optional<std::pair<double, double>> firstIn, lastIn;
        for (int s = 1; s <= steps; ++s) {
            const double sx = x0 + (x1 - x0) * double(s) / steps, sy = y0 + (y1 - y0) * double(s) / steps;
            if (in(std::lround(sx), std::lround(sy))) {
                lastIn = { sx, sy };
                firstIn = firstIn.value_or(*lastIn);
            }
        }
        if (!firstIn)
            continue;
        if (!in(x0, y0)) {
            joint.reset();
            reach(cursorAt(firstIn->first, firstIn->second));
        }
        reach(cursorAt(lastIn->first, lastIn->second));
    }
    // A slow drag: exactly the cells under its positions inside the editor.
    bool slow = true;
    for (std::size_t n = 1; n < c.points.size(); ++n)
        slow = slow && std::abs(c.points[n].first - c.points[n - 1].first) <= 1
            && std::abs(c.points[n].second - c.points[n - 1].second) <= 1;
    if (slow) {
        CursorRule slowCursor;
        std::set<Cell> under;
        for (const auto& [x, y] : c.points) {
            if (x <= 8 || x >= 152 || y <= 23 || y >= 191)
                continue;
            const doc::Cell cell = slowCursor.at(x, y);
            under.insert({ cell.k, cell.j });
        }
        EXPECT_EQ(painted, under);
    }
    if (!slow) {
        EXPECT_EQ(paintedAny, expected);
    }
    // And the thumbnail shows the frame.
    for (const Cell& cell : painted) {
        int tx = 0, ty = 0;
        bench.thumbnailPixel(0, static_cast<int16_t>(cell.first), static_cast<int16_t>(cell.second), tx, ty);
        EXPECT_EQ(bench.machine.pixel(tx, ty), 40);
    }
}

// Positions a pixel apart from (x0, y0) to (x1, y1), both included.
std::vector<std::pair<int, int>> slowly(int x0, int y0, int x1, int y1)
{
    std::vector<std::pair<int, int>> points;
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i)
        points.push_back({ x0 + (x1 - x0) * i / std::max(n, 1), y0 + (y1 - y0) * i / std::max(n, 1) });
    return points;
}

std::vector<std::pair<int, int>> joined(std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Drags,
    ::testing::Values(
        DragCase { "SlowAcross", slowly(11, 26, 60, 26) },
        DragCase { "SlowDown", slowly(11, 26, 11, 90) },
        DragCase { "SlowDiagonal", slowly(20, 30, 80, 100) },
        DragCase { "SlowWiggle", joined(joined(slowly(30, 40, 45, 44), slowly(45, 44, 40, 60)), slowly(40, 60, 70, 50)) },
        DragCase { "FastAcross", { { 11, 26 }, { 41, 26 }, { 149, 26 } } },
        DragCase { "FastDown", { { 71, 26 }, { 71, 188 } } },
        DragCase { "FastDiagonal", { { 11, 26 }, { 140, 180 } } },
        DragCase { "FastSteepAndShallow", { { 20, 30 }, { 30, 180 }, { 150, 170 } } },
        DragCase { "FastOutAndBackIn", { { 131, 96 }, { 157, 96 }, { 157, 150 }, { 131, 131 } } },
        DragCase { "FastOutOverTheListAndBackIn", { { 100, 60 }, { 230, 60 }, { 230, 120 }, { 50, 120 } } },
        DragCase { "SlowOutAndBackInElsewhere",
                   joined(joined(slowly(140, 96, 154, 96), slowly(154, 96, 154, 160)), slowly(154, 160, 140, 160)) }),
    [](const auto& drag) { return std::string(drag.param.name); });

TEST_F(PixelEditorTest, MovingWithoutButtonsOnlyMovesTheCursor)
{
    int x = 0, y = 0;
    cellPoint(10, 10, x, y);
    chooseColour(3);
    b.machine.moveTo(x, y).moveTo(x + 20, y + 20);
    b.run();
    for (int i = 0; i < 24 * 24; ++i)
        ASSERT_EQ(b.sprites->frame(0)[i], 0);
    EXPECT_EQ(b.editor->getCol(), 13);
    EXPECT_EQ(b.editor->getRow(), 13);
    EXPECT_EQ(b.machine.pixel(8 + 13 * 6, 23 + 13 * 7 + 2), 7);
}

TEST_F(PixelEditorTest, RightButtonAndEscPickTheColourAndMoveThePickerCursor)
{
    b.sprites->frame(0)[6 * 24 + 2] = 200;
    b.sprites->frame(0)[7 * 24 + 2] = 77;
    b.editor->drawPixels();
    int x = 0, y = 0;
    cellPoint(2, 6, x, y);
    b.machine.moveTo(x, y).press(2);
    b.run();
    EXPECT_EQ(b.currentColour().index(), 200);
    EXPECT_EQ(b.picker->getCol(), 8);
    EXPECT_EQ(b.picker->getRow(), 6);
    EXPECT_EQ(b.machine.pixel(158 + 8 * 5, 158 + 6 * 5 + 2), 7);
    EXPECT_EQ(b.machine.pixel(160, 158), 0);  // the box left cell 0

    // The release picks again (here the same colour); Esc picks under the cursor.
    b.machine.release(2).key(key::Down).key(key::Esc);
    b.run();
    EXPECT_EQ(b.currentColour().index(), 77);
    EXPECT_EQ(b.picker->getCol(), 13);
    EXPECT_EQ(b.picker->getRow(), 2);
    EXPECT_EQ(b.sprites->frame(0)[7 * 24 + 2], 77);  // picking never paints
}

TEST_F(PixelEditorTest, EnterAndSpacePaintTheCellUnderTheCursorOnlyWithThePointerOverTheEditor)
{
    chooseColour(9);
    int x = 0, y = 0;
    cellPoint(0, 0, x, y);
    b.machine.moveTo(x, y).key(key::Right).key(key::Enter).key(key::Down)
        .key(key::Space);
    b.run();
    EXPECT_EQ(b.sprites->frame(0)[1], 9);
    EXPECT_EQ(b.sprites->frame(0)[25], 9);
    expectCellInterior(1, 1, 9);
    EXPECT_EQ(thumbnailPixel(1, 1), 9);

    // Over the sprite list, Enter reaches no widget.
    b.machine.moveTo(200, 100).key(key::Enter);
    b.run();
    int painted = 0;
    for (int i = 0; i < 24 * 24; ++i)
        painted += b.sprites->frame(0)[i] != 0;
    EXPECT_EQ(painted, 2);
}

TEST_F(PixelEditorTest, GridOffShiftsTheCursorAndJoinsTheCells)
{
    chooseColour(50);
    int x = 0, y = 0;
    cellPoint(4, 4, x, y);
    b.machine.click(x, y);
    b.run();
    int16_t before[4] = {};
    {
        const ui::Rect got = b.editor->cursorRect();
        before[0] = got.x1;
        before[1] = got.y1;
        before[2] = got.x2;
        before[3] = got.y2;
    }

    b.editor->hideGrid();
    EXPECT_FALSE(b.editor->isGridVisible());
    int16_t after[4] = {};
    {
        const ui::Rect got = b.editor->cursorRect();
        after[0] = got.x1;
        after[1] = got.y1;
        after[2] = got.x2;
        after[3] = got.y2;
    }
    EXPECT_EQ(after[0], before[0] + 1);
    EXPECT_EQ(after[1], before[1] + 1);
    EXPECT_EQ(after[2], before[2]);
    EXPECT_EQ(after[3], before[3]);
    // The painted cell covers its right and bottom lines; the outer left and
    // top lines stay, in colour 0.
    const int cx = 8 + 4 * 6, cy = 23 + 4 * 7;
    EXPECT_EQ(b.machine.pixel(cx + 3, cy + 3), 50);
    EXPECT_EQ(b.machine.pixel(8 + 3 * 6, cy + 3), 0);  // line between two blank cells: now blank cell colour
    EXPECT_EQ(b.machine.pixel(8, 100), 0);
    EXPECT_EQ(b.machine.pixel(100, 23), 0);
    EXPECT_EQ(b.machine.pixel(cx + 6, cy + 3), 7);  // the cursor box on the cell's pixel border
    EXPECT_EQ(b.machine.pixel(cx + 1, cy + 1), 7);

    // Moving away erases the box with the cell's own colour: the whole cell shows it.
    cellPoint(10, 10, x, y);
    b.machine.moveTo(x, y);
    b.run();
    for (int py = cy + 1; py <= cy + 7; ++py)
        for (int px = cx + 1; px <= cx + 6; ++px)
            ASSERT_EQ(b.machine.pixel(px, py), 50) << px << "," << py;
    EXPECT_EQ(b.machine.pixel(cx, cy + 3), 0);
    EXPECT_EQ(b.machine.pixel(cx + 7, cy + 3), 0);

    // Grid Off again changes nothing.
    const std::vector<uint8_t> screen(b.machine.screen(), b.machine.screen() + 64000);
    b.editor->hideGrid();
    EXPECT_EQ(std::vector<uint8_t>(b.machine.screen(), b.machine.screen() + 64000), screen);
    {
        const ui::Rect got = b.editor->cursorRect();
        after[0] = got.x1;
        after[1] = got.y1;
        after[2] = got.x2;
        after[3] = got.y2;
    }
    EXPECT_EQ(after[0], 8 + 10 * 6 + 1);

    // Grid On brings the lines and the cursor back onto them.
    b.editor->showGrid();
    EXPECT_TRUE(b.editor->isGridVisible());
    {
        const ui::Rect got = b.editor->cursorRect();
        after[0] = got.x1;
        after[1] = got.y1;
        after[2] = got.x2;
        after[3] = got.y2;
    }
    EXPECT_EQ(after[0], 8 + 10 * 6);
    EXPECT_EQ(after[1], 23 + 10 * 7);
    EXPECT_EQ(b.machine.pixel(cx + 6, cy + 3), 4);
    EXPECT_EQ(b.machine.pixel(cx + 3, cy + 7), 4);
    EXPECT_EQ(b.machine.pixel(cx + 3, cy + 3), 50);
    EXPECT_EQ(b.machine.pixel(8 + 10 * 6, 23 + 10 * 7 + 3), 7);
    const std::vector<uint8_t> on(b.machine.screen(), b.machine.screen() + 64000);
    b.editor->showGrid();
    EXPECT_EQ(std::vector<uint8_t>(b.machine.screen(), b.machine.screen() + 64000), on);
}

TEST_F(PixelEditorTest, WithTheGridOffPaintingAndPickingStillHitTheCellUnderThePointer)
{
    b.editor->hideGrid();
    chooseColour(66);
    // Points on every pixel of cell (2, 3) as drawn with the lines off.
    for (int py = 23 + 3 * 7 + 1; py <= 23 + 4 * 7; ++py)
        for (int px = 8 + 2 * 6 + 1; px <= 8 + 3 * 6; ++px) {
            b.machine.moveTo(px, py);
            b.run();
            ASSERT_EQ(b.editor->getCol(), 2) << px << "," << py;
            ASSERT_EQ(b.editor->getRow(), 3) << px << "," << py;
        }
    b.machine.press().release();
    b.run();
    EXPECT_EQ(b.sprites->frame(0)[3 * 24 + 2], 66);
}

TEST(PixelEditorSmallCells, SixtyFourSquareCellsPaintOnePixelWithLinesAndTheWholeCellWithout)
{
    WidgetBench b(5, 64, 64);
    int x = 0, y = 0;
    WidgetBench::pickerCell(21, x, y);
    b.machine.click(x, y);
    // Cell (10, 10) spans (36, 63)-(38, 65) on its lines.
    b.machine.moveTo(37, 64).press().release();
    b.run();
    EXPECT_EQ(b.sprites->frame(0)[10 * 64 + 10], 21);
    EXPECT_EQ(b.machine.pixel(37, 64), 21);
    EXPECT_EQ(b.machine.pixel(38, 65), 7);  // the cursor box around it

    b.editor->hideGrid();
    WidgetBench::pickerCell(22, x, y);
    b.machine.click(x, y);
    // With the lines off, cell (11, 11) is the 2 x 2 pixels (39, 66)-(40, 67).
    b.machine.moveTo(40, 67).press().release().moveTo(60, 90);
    b.run();
    EXPECT_EQ(b.sprites->frame(0)[11 * 64 + 11], 22);
    EXPECT_EQ(b.machine.pixel(39, 66), 22);
    EXPECT_EQ(b.machine.pixel(40, 66), 22);
    EXPECT_EQ(b.machine.pixel(39, 67), 22);
    EXPECT_EQ(b.machine.pixel(40, 67), 22);
    EXPECT_EQ(b.machine.pixel(37, 64), 21);  // cell (10, 10) is whole: (37, 64)-(38, 65)
    EXPECT_EQ(b.machine.pixel(38, 65), 21);
    EXPECT_EQ(b.machine.pixel(41, 66), 0);
}

TEST_F(PixelEditorTest, AnotherCurrentSpriteShowsItsFrame)
{
    for (int i = 0; i < 24 * 24; ++i)
        b.sprites->frame(7)[i] = static_cast<uint8_t>(i % 200 + 20);
    b.document->selectSprite(7);
    EXPECT_EQ(b.editor->framePixels(), b.sprites->frame(7));
    for (int j = 0; j < 24; ++j)
        for (int k = 0; k < 24; ++k)
            ASSERT_EQ(b.machine.pixel(8 + k * 6 + 2, 23 + j * 7 + 2), (j * 24 + k) % 200 + 20);
}

}  // namespace
}  // namespace bp::sprite
