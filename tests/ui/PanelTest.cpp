/*
 * Checks the basic widgets by their pixels: plain regions, bevelled panels, panels with a caption
 * and the cell grid. The tests show, hide, move or destroy a widget and compare the screen with a
 * copy taken earlier or with the same picture drawn by hand. Many of them show the pointer first,
 * so that the base fixture also catches any widget that draws without hiding it. Where a test
 * paints on the screen itself, it must call watched.accept() afterwards, or its own painting would
 * be counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gfx/Primitives.h"
#include "support/CaseNames.h"
#include "ui/BevelPanel.h"
#include "ui/CellGrid.h"
#include "ui/Region.h"
#include "ui/TextPanel.h"
#include "UiFixture.h"

namespace bp::ui::test {
namespace {

using PanelTest = UiTest;

// All pixels of the rectangle have the colour.
bool filled(const platform::HeadlessMachine& m, int x1, int y1, int x2, int y2, uint8_t colour)
{
    // Both corners are inclusive, as in the widgets' own rectangles.
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (m.pixel(x, y) != colour)
                return false;
    return true;
}

TEST_F(PanelTest, RegionWithoutSaveUnderLeavesBlackOrTheGivenColour)
{
    showPointer();
    Region region(ui::Rect { 10, 20, 49, 39 }, 0x105, false, screen);  // only the low byte is written
    region.show();
    EXPECT_TRUE(region.isVisible());
    EXPECT_TRUE(filled(machine, 10, 20, 49, 39, 5));
    EXPECT_EQ(at(9, 20), copyScreen()[20 * 320 + 9]);

    // A second show draws nothing.
    gfx::fillRect(20, 25, 30, 30, 9, screen);
    watched.accept();
    region.show();
    EXPECT_EQ(at(25, 27), 9);

    region.hide();
    EXPECT_FALSE(region.isVisible());
    // Without saved pixels there is nothing to put back, so hide() leaves colour 0.
    EXPECT_TRUE(filled(machine, 10, 20, 49, 39, 0));
    // A second hide draws nothing either.
    gfx::fillRect(10, 20, 49, 39, 3, screen);
    watched.accept();
    region.hide();
    EXPECT_TRUE(filled(machine, 10, 20, 49, 39, 3));

    region.show();
    // hideWith() fills the place with the given colour instead of black.
    region.hideWith(12);
    EXPECT_TRUE(filled(machine, 10, 20, 49, 39, 12));
    // The region is hidden already, so this second colour must not appear.
    region.hideWith(6);
    EXPECT_TRUE(filled(machine, 10, 20, 49, 39, 12));
    EXPECT_TRUE(machine.pointerVisible());
}

TEST_F(PanelTest, SaveUnderPutsThePictureBackPixelForPixel)
{
    showPointer();
    Screen before = copyScreen();
    Region region(ui::Rect { 0, 0, 319, 199 }, 7, true, screen);  // 64,000 pixels: the largest save there is
    region.show();
    EXPECT_TRUE(region.hasSavedPixels());
    EXPECT_TRUE(filled(machine, 0, 0, 319, 199, 7));
    region.hide();
    // The saved pixels are given up once they are back on the screen, so the next show() has to
    // save them afresh.
    EXPECT_FALSE(region.hasSavedPixels());
    EXPECT_EQ(copyScreen(), before);

    // hideWith on a save-under widget restores too; the colour is not used.
    region.show();
    region.hideWith(3);
    EXPECT_EQ(copyScreen(), before);
    EXPECT_TRUE(machine.pointerVisible());
}

TEST_F(PanelTest, MoveToRedrawsOnlyAVisibleWidget)
{
    showPointer();
    Screen before = copyScreen();
    Region region(ui::Rect { 10, 10, 29, 29 }, 4, true, screen);
    // Moving a hidden widget only changes where the next show() will draw it.
    region.moveTo(ui::Rect { 50, 50, 69, 69 });
    EXPECT_EQ(copyScreen(), before);

    region.show();
    // The old place must be restored before the new one is saved. In the other order the shared
    // square from 60 to 69 would be saved with colour 4 in it, and the last hide() would put that
    // back.
    region.moveTo(ui::Rect { 60, 60, 99, 79 });  // overlaps the old place
    Screen expected = before;
    for (int y = 60; y <= 79; ++y)
        for (int x = 60; x <= 99; ++x)
            expected[static_cast<std::size_t>(y * 320 + x)] = 4;
    EXPECT_EQ(copyScreen(), expected);
    auto [x1, y1, x2, y2] = region.getRect();
    EXPECT_EQ(x1, 60);
    EXPECT_EQ(y1, 60);
    EXPECT_EQ(x2, 99);
    EXPECT_EQ(y2, 79);
    region.hide();
    EXPECT_EQ(copyScreen(), before);
}

TEST_F(PanelTest, DestroyingAWidgetHidesIt)
{
    showPointer();
    Screen before = copyScreen();
    {
        auto saving = std::make_unique<TextPanel>(ui::Rect { 20, 20, 120, 50 }, ui::Colours { 7, 15, 8 }, 2, true, ui::DrawContext { screen, &font }, ui::Caption { "Gone", 1 });
        saving->show();
    }
    // With save-under the destructor restores the picture; the panel without it, below, leaves
    // black.
    EXPECT_EQ(copyScreen(), before);
    {
        BevelPanel plain(ui::Rect { 20, 20, 120, 50 }, ui::Colours { 7, 15, 8 }, 2, false, screen);
        plain.show();
    }
    EXPECT_TRUE(filled(machine, 20, 20, 120, 50, 0));
}

// The wanted columns and rows and the rectangle offered, then the cell size and the rectangle the
// grid must settle on.
struct GridCase {
    int16_t columns, rows, x1, y1, x2, y2;
    int16_t cellWidth, cellHeight, gx1, gy1, gx2, gy2;
};

class CellGridLayout : public PanelTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(CellGridLayout, ShrinksToWholeCellsAndCentres)
{
    const GridCase& c = GetParam();
    CellGrid grid(c.columns, c.rows, ui::Rect { c.x1, c.y1, c.x2, c.y2 }, 4, screen);
    // Counts below 1 are raised to 1: the case with 0 columns and -3 rows becomes a single cell of
    // 40 by 30.
    EXPECT_EQ(grid.getColumns(), std::max<int16_t>(c.columns, 1));
    EXPECT_EQ(grid.getRows(), std::max<int16_t>(c.rows, 1));
    EXPECT_EQ(grid.getCellWidth(), c.cellWidth);
    EXPECT_EQ(grid.getCellHeight(), c.cellHeight);
    auto [x1, y1, x2, y2] = grid.getRect();
    // Cell sizes are rounded down and half of the remainder goes in front. For 24 columns from 5
    // to 155, 150 / 24 gives 6, the cells take 144, and half of the other 6 moves the left edge to
    // 8 and the right edge to 152. A remainder of 1 halves to 0, so the 32 columns from 158 to 319
    // stay at 158 and end at 318.
    EXPECT_EQ(x1, c.gx1);
    EXPECT_EQ(y1, c.gy1);
    EXPECT_EQ(x2, c.gx2);
    EXPECT_EQ(y2, c.gy2);
}

INSTANTIATE_TEST_SUITE_P(Cases, CellGridLayout,
                         ::testing::Values(GridCase { 24, 24, 5, 19, 155, 195, 6, 7, 8, 23, 152, 191 },
                                           GridCase { 32, 8, 158, 158, 319, 199, 5, 5, 158, 158, 318, 198 },
                                           GridCase { 0, -3, 10, 10, 50, 40, 40, 30, 10, 10, 50, 40 },
                                           GridCase { 3, 2, 0, 0, 10, 10, 3, 5, 0, 0, 9, 10 }),
                         [](const auto& caseInfo) {
                             // The cases carry no name, so one is made from their input numbers to
                             // tell them apart in the test output.
                             const GridCase& c = caseInfo.param;
                             return bp::test::caseName("Grid", c.columns, c.rows, "In", c.x1, c.y1, c.x2, c.y2);
                         });

TEST_F(PanelTest, CellGridDrawsLinesOnlyAndStaysHidden)
{
    Screen before = copyScreen();
    CellGrid grid(24, 24, ui::Rect { 5, 19, 155, 195 }, 4, screen);
    grid.show();
    // The grid draws its lines but never counts as shown, which is what makes the later hide calls
    // do nothing.
    EXPECT_FALSE(grid.isVisible());
    int changed = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // The lines stand every 6 pixels from x = 8 and every 7 from y = 23, with the closing
            // lines at 152 and 191 included.
            bool onLine = x >= 8 && x <= 152 && y >= 23 && y <= 191 && ((x - 8) % 6 == 0 || (y - 23) % 7 == 0);
            if (onLine)
                EXPECT_EQ(at(x, y), 4) << x << "," << y;
            else if (at(x, y) != before[static_cast<std::size_t>(y * 320 + x)])
                ++changed;
        }
    }
    EXPECT_EQ(changed, 0);
    // Not visible, so hide and hideWith leave the lines alone.
    Screen lines = copyScreen();
    grid.hide();
    grid.hideWith(9);
    // A move does not redraw a widget that is not visible, so the lines stay where they were.
    grid.moveTo(ui::Rect { 10, 10, 50, 50 });
    EXPECT_EQ(copyScreen(), lines);
}

TEST_F(PanelTest, BevelCornersRaisedAndSunken)
{
    showPointer();
    BevelPanel bar(ui::Rect { 0, 0, 319, 17 }, ui::Colours { 7, 15, 8 }, 2, false, screen);
    bar.show();
    EXPECT_FALSE(bar.isSunken());
    // The points sit where light and dark meet. In both rings the top right corner is light, while
    // the left edge stops one pixel above the bottom left corner, at (0, 16) and (1, 15).
    for (auto [x, y] : { std::pair { 0, 0 }, { 319, 0 }, { 1, 1 }, { 318, 1 }, { 0, 16 }, { 1, 15 }, { 100, 0 } })
        EXPECT_EQ(at(x, y), 15) << x << "," << y;
    // The dark part owns the bottom left corner and begins one row below the top right one, at
    // (319, 1) and (318, 2).
    for (auto [x, y] : { std::pair { 0, 17 }, { 319, 17 }, { 1, 16 }, { 318, 16 }, { 319, 1 }, { 318, 2 }, { 100, 17 } })
        EXPECT_EQ(at(x, y), 8) << x << "," << y;
    EXPECT_TRUE(filled(machine, 2, 2, 317, 15, 7));

    // Raised already: raise draws nothing.
    Screen raised = copyScreen();
    bar.raise();
    EXPECT_EQ(copyScreen(), raised);

    // Sinking swaps the two edge colours and leaves the face inside the border untouched.
    bar.sink();
    EXPECT_TRUE(bar.isSunken());
    for (auto [x, y] : { std::pair { 0, 0 }, { 319, 0 }, { 1, 1 }, { 318, 1 }, { 0, 16 } })
        EXPECT_EQ(at(x, y), 8) << x << "," << y;
    for (auto [x, y] : { std::pair { 0, 17 }, { 319, 17 }, { 1, 16 }, { 318, 16 }, { 319, 1 } })
        EXPECT_EQ(at(x, y), 15) << x << "," << y;
    EXPECT_TRUE(filled(machine, 2, 2, 317, 15, 7));
    Screen sunken = copyScreen();
    bar.sink();
    EXPECT_EQ(copyScreen(), sunken);

    // show on a visible panel: border raised again, the face is not refilled.
    gfx::fillRect(50, 5, 60, 10, 3, screen);
    watched.accept();
    bar.show();
    EXPECT_FALSE(bar.isSunken());
    EXPECT_EQ(at(0, 0), 15);
    EXPECT_EQ(at(55, 7), 3);
}

// An alignment, a panel rectangle and a caption, with the position x, y where the text must start.
struct CaptionCase {
    HAlign hAlign;
    VAlign vAlign;
    int16_t x1, y1, x2, y2;
    const char* caption;
    int16_t x, y;
};

class CaptionPlacement : public PanelTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionPlacement, CaptionStandsWhereTheAlignmentSays)
{
    const CaptionCase& c = GetParam();
    showPointer();
    Screen before = copyScreen();
    TextPanel panel(ui::Rect { c.x1, c.y1, c.x2, c.y2 }, ui::Colours { 7, 15, 8 }, 2, true, ui::DrawContext { screen, &font }, ui::Caption { c.caption, 1, c.hAlign, c.vAlign });
    panel.show();
    const auto [x, y] = panel.captionPosition();
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);

    // The same panel drawn by hand: face, raised border, text at (x, y).
    Screen expected = before;
    // The expected picture is built on the untouched background, so comparing whole screens also
    // catches drawing outside the panel.
    gfx::fillRect(c.x1, c.y1, c.x2, c.y2, 7, expected.data());
    for (int16_t k = 0; k < 2; ++k) {
        gfx::drawHLine(c.x1 + k, c.y1 + k, c.x2 - k, 15, expected.data());
        // The left line stops one short of the bottom and the right line starts one below the top,
        // so each corner gets a single, fixed colour.
        gfx::drawVLine(c.x1 + k, c.y1 + k, c.y2 - k - 1, 15, expected.data());
        gfx::drawVLine(c.x2 - k, c.y1 + k + 1, c.y2 - k, 8, expected.data());
        gfx::drawHLine(c.x1 + k, c.y2 - k, c.x2 - k, 8, expected.data());
    }
    gfx::drawText(font, c.x, c.y, 1, c.caption, expected.data());
    EXPECT_EQ(copyScreen(), expected);
    // The panel was made with save-under, so hiding it must bring back the background and not
    // black.
    panel.hide();
    EXPECT_EQ(copyScreen(), before);
}

// "Please Wait..." has 14 characters, 112 pixels. Half of that left of the middle, 160, gives x =
// 104, and the text starts 3 rows above the middle row, 103, at y = 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionPlacement,
    ::testing::Values(
        CaptionCase { HAlign::Centre, VAlign::Centre, 100, 95, 220, 111, "Please Wait...", 104, 100 },  // the wait panel
        CaptionCase { HAlign::Left, VAlign::Top, 40, 40, 260, 120, "Hi", 45, 45 },         // 3 inside the border
        CaptionCase { HAlign::Right, VAlign::Bottom, 40, 40, 260, 120, "Hi", 239, 107 },   // ends 4 inside
        CaptionCase { HAlign::Centre, VAlign::Centre, 40, 40, 260, 120, "Hi", 142, 77 },
        CaptionCase { HAlign::Left, VAlign::Bottom, 40, 40, 260, 120, "Hi", 45, 107 },
        CaptionCase { HAlign::Centre, VAlign::Centre, 40, 40, 260, 120, "", 150, 77 }),
    [](const auto& caseInfo) {
        // Several cases share the caption "Hi", so both alignments go into the name to keep it
        // unique.
        return bp::test::caseName(caseInfo.param.caption, "Align", static_cast<int>(caseInfo.param.hAlign),
                                  static_cast<int>(caseInfo.param.vAlign));
    });

TEST_F(PanelTest, WaitPanelPicture)
{
    TextPanel wait(ui::Rect { 100, 95, 220, 111 }, ui::Colours { 7, 15, 8 }, 2, true, ui::DrawContext { screen, &font }, ui::Caption { "Please Wait...", 1 });
    wait.show();
    picture("ui_wait_panel");
    // The two opposite corners are enough to tell a raised border, light at the top left and dark
    // at the bottom right, from a sunken one.
    EXPECT_EQ(at(100, 95), 15);
    EXPECT_EQ(at(220, 111), 8);
}

}  // namespace
}  // namespace bp::ui::test
