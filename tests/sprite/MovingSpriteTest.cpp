/*
 * Draws, moves and restores a masked sprite on in-memory 320 x 200 pictures and compares the
 * results pixel by pixel. A draw saves the pixels beneath the sprite, a move takes it to a clamped
 * position and refreshes the screen from the work picture, and a restore puts the saved pixels
 * back. The order matters: the tests draw once before the first move, because a move needs a
 * current position and a saved background to start from. Expected values come from copies taken
 * before drawing, from the frame data and from rectangle arithmetic.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "doc/SpritePictures.h"
#include "doc/SpriteSet.h"
#include "gfx/Surface.h"
#include "sprite/MovingSprite.h"
#include "support/CaseNames.h"

namespace bp::sprite {
namespace {

using doc::test::at;
using doc::test::paintFrame;
using doc::test::pattern;
using doc::test::Picture;

TEST(MovingSprite, MaskedDrawLeavesColourZeroPixelsAndSavesTheBackground)
{
    Picture target = pattern(4);
    const Picture before = target;
    doc::SpriteSet set(2, 8, 6);
    MovingSprite moving(set, target.data(), target.data());
    paintFrame(set, 0, true);
    moving.drawMasked(0, 30, 40, target.data());
    EXPECT_EQ(moving.posX(), 30);
    EXPECT_EQ(moving.prevX(), 30);
    EXPECT_EQ(moving.posY(), 40);
    EXPECT_EQ(moving.prevY(), 40);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // Frames are stored row by row, 8 bytes to a row here: x = 3, y = 2 reads byte 19 and
            // belongs at (33, 42). Where that byte is 0 the old picture must show through, while
            // the saved background holds the old pixel in both cases.
            const uint8_t v = set.frame(0)[y * 8 + x];
            ASSERT_EQ(at(target, 30 + x, 40 + y), v == 0 ? at(before, 30 + x, 40 + y) : v);
            ASSERT_EQ(moving.background()[y * 8 + x], at(before, 30 + x, 40 + y));
        }

    // A frame of colour 0 only changes nothing, yet saves the background.
    Picture other = pattern(5);
    const Picture otherBefore = other;
    moving.drawMasked(1, 100, 100, other.data());
    EXPECT_EQ(other, otherBefore);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(moving.background()[y * 8 + x], at(otherBefore, 100 + x, 100 + y));
}

struct ClampCase {
    // The wanted position is the start plus the step, held within 0 to 296 across and 0 to 176
    // down, which is 320 - 24 and 200 - 24 for the 24 x 24 sprite.
    int16_t startX, startY, dx, dy, wantX, wantY;
};

class MovingSpriteClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(MovingSpriteClamp, StepAgainstAnEdgeStopsFlush)
{
    const ClampCase c = GetParam();
    Picture screen = pattern(6), work = pattern(6);
    doc::SpriteSet set(1, 24, 24);
    MovingSprite moving(set, screen.data(), work.data());
    paintFrame(set, 0, false);
    moving.setPosition(c.startX, c.startY);
    moving.drawMasked(0, c.startX, c.startY, work.data());
    moving.moveMasked(c.dx, c.dy, 0);
    EXPECT_EQ(moving.posX(), c.wantX);
    EXPECT_EQ(moving.posY(), c.wantY);
    EXPECT_EQ(moving.prevX(), c.wantX);
    EXPECT_EQ(moving.prevY(), c.wantY);
    // Opposite corners show that the whole sprite is on the screen: at x = 296 its last column is
    // 296 + 23 = 319. Both corner pixels must be nonzero, since colour 0 would leave the
    // background there.
    EXPECT_EQ(at(screen, c.wantX, c.wantY), set.frame(0)[0]);
    EXPECT_EQ(at(screen, c.wantX + 23, c.wantY + 23), set.frame(0)[24 * 24 - 1]);
}

INSTANTIATE_TEST_SUITE_P(Table, MovingSpriteClamp,
                         ::testing::Values(ClampCase { 3, 50, -6, 0, 0, 50 },        // would be x = -3
                                           ClampCase { 290, 50, 10, 0, 296, 50 },    // past the right edge
                                           ClampCase { 100, 2, 0, -5, 100, 0 },      // past the top
                                           ClampCase { 100, 170, 0, 9, 100, 176 },   // past the bottom
                                           ClampCase { 296, 176, 4, 4, 296, 176 },   // already in the corner
                                           ClampCase { 10, 10, 5, -3, 15, 7 }),      // free move
                         [](const auto& caseInfo) {
                             const ClampCase& c = caseInfo.param;
                             // googletest needs a distinct name for each case of a suite; start
                             // and step together give one.
                             return bp::test::caseName("From", c.startX, c.startY, "By", c.dx, c.dy);
                         });

TEST(MovingSprite, MoveRefreshesExactlyTheRectangleCoveringOldAndNewPlace)
{
    struct Step {
        int16_t dx, dy;
    };
    for (const Step step : { Step { 0, 0 }, Step { 5, 3 }, Step { -7, 2 }, Step { 4, -6 } }) {
        Picture work = pattern(7);
        Picture screen(gfx::kSurfaceBytes, 0xEE);  // differs from work everywhere
        doc::SpriteSet set(2, 10, 12);
    MovingSprite moving(set, screen.data(), work.data());
        paintFrame(set, 1, true);
        moving.drawMasked(1, 60, 70, work.data());
        moving.moveMasked(step.dx, step.dy, 1);
        // The step {-7, 2} gives left 53 and right 53 + 10 + 7 = 70, top 70 and bottom 70 + 12 + 2
        // = 84, with right and bottom exclusive. The step {0, 0} still has to refresh the sprite's
        // own 10 x 12 pixels.
        const int left = std::min(60, 60 + step.dx), top = std::min(70, 70 + step.dy);
        const int right = left + 10 + std::abs(step.dx), bottom = top + 12 + std::abs(step.dy);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                const bool inside = x >= left && x < right && y >= top && y < bottom;
                ASSERT_EQ(at(screen, x, y), inside ? at(work, x, y) : 0xEE)
                    << "step " << step.dx << "," << step.dy << " at " << x << "," << y;
            }
    }
}

TEST(MovingSprite, RestoreAfterMovesGivesThePictureBack)
{
    Picture screen = pattern(8);
    Picture work = screen;
    const Picture before = screen;
    doc::SpriteSet set(3, 16, 16);
    MovingSprite moving(set, screen.data(), work.data());
    for (int16_t i = 0; i < 3; ++i)
        paintFrame(set, i, true);
    moving.setPosition(150, 90);
    // The first draw goes to the screen alone, so the work picture is still the plain background
    // when the moves begin.
    moving.drawMasked(0, 150, 90, screen.data());
    // Clamping takes the sprite through (154, 90), (158, 94), (0, 94), (0, 94), (0, 184) and (304,
    // 181). The list covers overlapping, distant and empty steps, with a different frame each
    // time.
    const int16_t steps[][2] = { { 4, 0 }, { 4, 4 }, { -300, 0 }, { 0, 0 }, { 0, 200 }, { 500, -3 } };
    int16_t i = 1;
    for (const auto& s : steps) {
        moving.moveMasked(s[0], s[1], i);
        i = static_cast<int16_t>((i + 1) % 3);
    }
    // Without this check the test would also pass if nothing had ever been drawn.
    EXPECT_NE(screen, before);
    moving.restoreBackground(screen.data());
    EXPECT_EQ(screen, before);
}

}  // namespace
}  // namespace bp::sprite
