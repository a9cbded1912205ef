#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "WidgetBench.h"
#include "platform/KeyCodes.h"
#include "support/CaseNames.h"
#include "support/TestSupport.h"

namespace bp::sprite {
namespace {

namespace key = platform::key;

using test::WidgetBench;

struct LayoutCase {
    int16_t count, width, height;
    int16_t columns, rows, perPage, pages;
};

class SpriteListLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SpriteListLayout, ColumnsRowsAndPagesForTheSpriteSize)
{
    const LayoutCase c = GetParam();
    WidgetBench b(c.count, c.width, c.height);
    EXPECT_EQ(b.list->getPageColumns(), c.columns);
    EXPECT_EQ(b.list->getPageRows(), c.rows);
    EXPECT_EQ(b.list->getPerPage(), c.perPage);
    EXPECT_EQ(b.list->getPageCount(), c.pages);

    // Every thumbnail at its place on its page: margin 9, gaps 15, panels of
    // the frame size plus the bevel; none beyond the right (299) and bottom
    // (146) limits.
    const int pw = c.width + 4, ph = c.height + 4;
    for (int16_t i = 0; i < c.count; ++i) {
        const int place = i % c.perPage;
        const int left = 169 + (place % c.columns) * (pw + 15);
        const int top = 29 + (place / c.columns) * (ph + 15);
        auto [x1, y1, x2, y2] = b.list->thumbnail(i).getRect();
        ASSERT_EQ(x1, left) << i;
        ASSERT_EQ(y1, top) << i;
        ASSERT_EQ(x2, left + pw - 1) << i;
        ASSERT_EQ(y2, top + ph - 1) << i;
        ASSERT_LE(x2, 299);
        ASSERT_LE(y2, 146);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SpriteListLayout,
                         ::testing::Values(LayoutCase { 60, 24, 24, 3, 3, 9, 7 }, LayoutCase { 99, 16, 16, 4, 3, 12, 9 },
                                           LayoutCase { 10, 32, 32, 2, 2, 4, 3 }, LayoutCase { 5, 64, 64, 1, 1, 1, 5 },
                                           LayoutCase { 99, 2, 2, 6, 6, 36, 3 }, LayoutCase { 2, 54, 54, 2, 1, 2, 1 },
                                           LayoutCase { 9, 24, 24, 3, 3, 9, 1 }, LayoutCase { 3, 24, 24, 3, 1, 3, 1 },
                                           LayoutCase { 1, 64, 64, 1, 1, 1, 1 }),
                         [](const auto& caseInfo) {
                             return bp::test::caseName("Sprites", caseInfo.param.count, "Size", caseInfo.param.width, caseInfo.param.height);
                         });

TEST(SpriteListLayoutDetail, TwoSpritesOfWidth54EndExactlyAtTheRightLimit)
{
    WidgetBench b(2, 54, 20);
    auto [x1, y1, x2, y2] = b.list->thumbnail(1).getRect();
    EXPECT_EQ(x2, 299);
    // Both are shown with their frames' pixels and numbers.
    b.sprites->frame(1)[0] = 33;
    b.list->show();
    EXPECT_EQ(b.machine.pixel(x1 + 2, y1 + 2), 33);
}

TEST(SpriteListLayoutDetail, ArrowButtonsSitInTheRightMargin)
{
    WidgetBench b(60, 24, 24);
    int16_t r[4] = {};
    {
        const ui::Rect got = b.list->upButton().getRect();
        r[0] = got.x1;
        r[1] = got.y1;
        r[2] = got.x2;
        r[3] = got.y2;
    }
    EXPECT_EQ((std::vector<int16_t> { r[0], r[1], r[2], r[3] }), (std::vector<int16_t> { 300, 22, 312, 34 }));
    {
        const ui::Rect got = b.list->downButton().getRect();
        r[0] = got.x1;
        r[1] = got.y1;
        r[2] = got.x2;
        r[3] = got.y2;
    }
    EXPECT_EQ((std::vector<int16_t> { r[0], r[1], r[2], r[3] }), (std::vector<int16_t> { 300, 141, 312, 153 }));
}

class SpriteListTest : public ::testing::Test {
protected:
    std::vector<uint8_t> screen() const { return { b.machine.screen(), b.machine.screen() + 64000 }; }
    void press(uint16_t code)
    {
        b.machine.key(code);
        b.run();
    }
    // Number the frames so each thumbnail is told apart: frame i's pixel (0, 0) is 100 + i.
    void markFrames()
    {
        for (int16_t i = 0; i < b.sprites->frameCount(); ++i)
            b.sprites->frame(i)[0] = static_cast<uint8_t>(100 + i);
    }
    // The thumbnails of the page shown, by their marks.
    std::vector<int> shownMarks() const
    {
        std::vector<int> marks;
        for (int place = 0; place < 9; ++place) {
            const int x = 169 + (place % 3) * 43 + 2, y = 29 + (place / 3) * 43 + 2;
            marks.push_back(b.machine.pixel(x, y));
        }
        return marks;
    }

    WidgetBench b { 60, 24, 24 };
};

TEST_F(SpriteListTest, StartsOnPageZeroWithSpriteZeroSunkenAndOnlyTheDownButton)
{
    EXPECT_EQ(b.list->getCurrentPage(), 0);
    EXPECT_EQ(b.document->currentSprite(), 0);
    EXPECT_TRUE(b.list->thumbnail(0).isSunken());
    EXPECT_FALSE(b.list->thumbnail(1).isSunken());
    EXPECT_FALSE(b.list->upButton().isVisible());
    EXPECT_TRUE(b.list->downButton().isVisible());
    // Sunken: dark top-left; raised: light top-left.
    EXPECT_EQ(b.machine.pixel(169, 29), 8);
    EXPECT_EQ(b.machine.pixel(212, 29), 15);
    // Each number starts two rows below its panel, at the panel's left edge,
    // in text colour 1 on the face: "1" under place 0, "9" under place 8.
    for (const auto& [text, x0, y0] : { std::tuple { "1", 169, 58 }, std::tuple { "9", 255, 144 } }) {
        std::vector<uint8_t> want(gfx::kSurfaceBytes, 7);
        gfx::drawText(b.font, static_cast<int16_t>(x0), static_cast<int16_t>(y0), 1, text, want.data());
        int ink = 0;
        for (int y = y0 - 1; y <= y0 + 8; ++y)
            for (int x = x0 - 2; x <= x0 + 9; ++x) {
                const uint8_t expected = want[static_cast<std::size_t>(y * 320 + x)];
                ASSERT_EQ(b.machine.pixel(x, y), expected) << text << " at " << x << "," << y;
                ink += expected == 1;
            }
        EXPECT_GT(ink, 0);
    }
}

TEST_F(SpriteListTest, PgDnAndPgUpTurnThePagesAndStopAtTheEnds)
{
    markFrames();
    b.list->show();
    EXPECT_EQ(shownMarks(), (std::vector<int> { 100, 101, 102, 103, 104, 105, 106, 107, 108 }));
    // Marks on a thumbnail and on the face would be wiped by any redraw.
    b.machine.screenMemory()[40 * 320 + 180] = 55;
    b.machine.screenMemory()[150 * 320 + 200] = 55;
    const std::vector<uint8_t> first = screen();
    press(key::PgUp);
    EXPECT_EQ(screen(), first);  // nothing redrawn on page 0

    for (int i = 0; i < 6; ++i)
        press(key::PgDn);
    EXPECT_EQ(b.list->getCurrentPage(), 6);
    // Sprites 55 to 60 (indexes 54 to 59); the places after them stay face colour.
    EXPECT_EQ(shownMarks(), (std::vector<int> { 154, 155, 156, 157, 158, 159, 7, 7, 7 }));
    EXPECT_TRUE(b.list->upButton().isVisible());
    EXPECT_FALSE(b.list->downButton().isVisible());
    EXPECT_EQ(b.machine.pixel(306, 147), 7);  // where the down button was
    b.machine.screenMemory()[40 * 320 + 180] = 55;
    b.machine.screenMemory()[150 * 320 + 200] = 55;
    const std::vector<uint8_t> last = screen();
    press(key::PgDn);
    EXPECT_EQ(screen(), last);
}

TEST_F(SpriteListTest, TheCurrentSpriteKeepsItsPlaceAndIsClampedOnTheShortLastPage)
{
    // Sprite 54 (index 53): the last place of page 5.
    for (int i = 0; i < 5; ++i)
        press(key::PgDn);
    b.machine.click(169 + 2 * 43 + 5, 29 + 2 * 43 + 5);
    b.run();
    EXPECT_EQ(b.document->currentSprite(), 53);
    press(key::PgDn);
    EXPECT_EQ(b.document->currentSprite(), 59);  // there is no sprite 63
    EXPECT_EQ(b.editor->framePixels(), b.sprites->frame(59));
    EXPECT_TRUE(b.list->thumbnail(59).isSunken());

    // Sprite 58 (index 57, place 3 of the last page) current: PgUp makes sprite 49 current.
    b.machine.click(169 + 5, 29 + 43 + 5);
    b.run();
    ASSERT_EQ(b.document->currentSprite(), 57);
    press(key::PgUp);
    EXPECT_EQ(b.document->currentSprite(), 48);
    EXPECT_EQ(b.editor->framePixels(), b.sprites->frame(48));
}

TEST_F(SpriteListTest, ClickingAThumbnailMakesItCurrentAndClickingTheCurrentOneChangesNothing)
{
    markFrames();
    b.sprites->frame(4)[5 * 24 + 6] = 44;
    b.machine.click(212 + 10, 72 + 10);  // place 4: sprite index 4
    b.run();
    EXPECT_EQ(b.document->currentSprite(), 4);
    EXPECT_TRUE(b.list->thumbnail(4).isSunken());
    EXPECT_FALSE(b.list->thumbnail(0).isSunken());
    EXPECT_EQ(b.editor->framePixels(), b.sprites->frame(4));
    EXPECT_EQ(b.machine.pixel(8 + 6 * 6 + 2, 23 + 5 * 7 + 2), 44);  // the editor shows frame 4

    // Marks on the sunken border and on an editor cell would be wiped by a
    // new selection mark or a redraw of the editor.
    b.machine.screenMemory()[72 * 320 + 220] = 55;
    b.machine.screenMemory()[(23 + 3) * 320 + 8 + 3] = 55;
    const std::vector<uint8_t> before = screen();
    b.machine.click(212 + 3, 72 + 20);
    b.run();
    EXPECT_EQ(screen(), before);
    EXPECT_EQ(b.document->currentSprite(), 4);

    // Between thumbnails nothing is hit.
    b.machine.click(205, 60);
    b.run();
    EXPECT_EQ(b.document->currentSprite(), 4);
}

TEST_F(SpriteListTest, DraggingOverThumbnailsMakesEachOneTouchedCurrent)
{
    b.machine.moveTo(175, 35).press().moveTo(220, 35).moveTo(260, 35).moveTo(260, 80).release();
    std::vector<int> seen;
    while (b.machine.stepsLeft() > 0) {
        b.step();
        seen.push_back(b.document->currentSprite());
    }
    EXPECT_EQ(seen, (std::vector<int> { 0, 0, 1, 2, 5, 5 }));
    for (int16_t i = 0; i < 9; ++i)
        EXPECT_EQ(b.list->thumbnail(i).isSunken(), i == 5) << i;
}

TEST_F(SpriteListTest, AnArrowButtonSinksWhileHeldAndTurnsThePageOnRelease)
{
    markFrames();
    b.list->show();
    b.machine.moveTo(306, 147).press();
    b.run();
    EXPECT_TRUE(b.list->downButton().isSunken());
    EXPECT_EQ(b.list->getCurrentPage(), 0);
    EXPECT_EQ(b.machine.pixel(300, 141), 8);  // dark top-left edge

    b.machine.moveTo(280, 147);  // off the button, still inside the list, button held
    b.run();
    EXPECT_FALSE(b.list->downButton().isSunken());
    EXPECT_EQ(b.machine.pixel(300, 141), 15);
    b.machine.moveTo(306, 147).release();  // the move already sinks it again; the release turns
    b.run();
    EXPECT_EQ(b.list->getCurrentPage(), 1);
    EXPECT_EQ(b.document->currentSprite(), 9);
    EXPECT_EQ(shownMarks(), (std::vector<int> { 109, 110, 111, 112, 113, 114, 115, 116, 117 }));
    EXPECT_TRUE(b.list->upButton().isVisible());
    EXPECT_TRUE(b.list->downButton().isVisible());
    EXPECT_FALSE(b.list->downButton().isSunken());

    // A release elsewhere turns nothing; the up button turns back.
    b.machine.moveTo(306, 28).press().moveTo(280, 28).release();
    b.run();
    EXPECT_EQ(b.list->getCurrentPage(), 1);
    b.machine.click(306, 28);
    b.run();
    EXPECT_EQ(b.list->getCurrentPage(), 0);
    EXPECT_EQ(b.document->currentSprite(), 0);
    EXPECT_FALSE(b.list->upButton().isVisible());
    EXPECT_EQ(b.machine.pixel(306, 28), 7);  // the hidden button left the list's face
}

TEST_F(SpriteListTest, PaintingAndClearReachTheCurrentThumbnail)
{
    b.machine.click(212 + 5, 29 + 5);  // sprite index 1
    int x = 0, y = 0;
    WidgetBench::pickerCell(30, x, y);
    b.machine.click(x, y).click(8 + 7 * 6 + 3, 23 + 2 * 7 + 3);
    b.run();
    EXPECT_EQ(b.sprites->frame(1)[2 * 24 + 7], 30);
    EXPECT_EQ(b.machine.pixel(212 + 2 + 7, 29 + 2 + 2), 30);
    EXPECT_EQ(b.machine.pixel(169 + 2 + 7, 29 + 2 + 2), 0);  // sprite 0's thumbnail untouched

    b.document->fillSprite(0);
    EXPECT_EQ(b.machine.pixel(212 + 2 + 7, 29 + 2 + 2), 0);
}

TEST(SpriteListPicture, MainScreenWithAPaintedSprite)
{
    WidgetBench b(60, 24, 24);
    // A smiley in sprite 0, painted through the mouse, then a second sprite.
    auto paint = [&b](int colour, std::initializer_list<std::pair<int, int>> cells) {
        int x = 0, y = 0;
        WidgetBench::pickerCell(colour, x, y);
        b.machine.click(x, y);
        for (const auto& [k, j] : cells)
            b.machine.click(8 + k * 6 + 3, 23 + j * 7 + 3);
        b.run();
    };
    std::vector<std::pair<int, int>> face;
    for (int j = 2; j < 22; ++j)
        for (int k = 2; k < 22; ++k) {
            const int dx = 2 * k - 23, dy = 2 * j - 23;
            if (dx * dx + dy * dy <= 400)
                face.emplace_back(k, j);
        }
    for (const auto& [k, j] : face)
        b.sprites->frame(0)[j * 24 + k] = 14;
    b.editor->drawPixels();
    b.list->show();
    paint(1, { { 8, 8 }, { 9, 8 }, { 14, 8 }, { 15, 8 }, { 8, 9 }, { 9, 9 }, { 14, 9 }, { 15, 9 } });
    paint(4, { { 7, 15 }, { 8, 16 }, { 9, 17 }, { 10, 17 }, { 11, 17 }, { 12, 17 }, { 13, 17 }, { 14, 17 },
               { 15, 16 }, { 16, 15 } });
    paint(12, { { 0, 0 }, { 23, 23 } });
    for (int16_t i = 1; i < 9; ++i)
        for (int p = 0; p < 24 * 24; ++p)
            b.sprites->frame(i)[p] = static_cast<uint8_t>(16 + (p / 24 + p % 24 + i * 20) % 240);
    b.list->show();
    EXPECT_EQ(b.sprites->frame(0)[8 * 24 + 8], 1);
    EXPECT_EQ(b.machine.pixel(169 + 2 + 8, 29 + 2 + 8), 1);
    EXPECT_EQ(b.machine.pixel(8 + 8 * 6 + 3, 23 + 8 * 7 + 3), 1);
    const std::string path = bp::test::savePicture(b.machine, "sprite_main_screen");
    EXPECT_FALSE(path.empty());
}

}  // namespace
}  // namespace bp::sprite
