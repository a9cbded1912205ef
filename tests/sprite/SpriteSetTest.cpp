/*
 * Checks a set of equally sized sprite frames against plain memory buffers of one 320x200 screen,
 * with no machine or display needed. Most tests fill a buffer with a computed picture, paint
 * frames with known values, run a drawing or moving call, then compare pixels with a copy taken
 * beforehand. The set carries state between calls: the position, the previous position and the
 * background last saved. A masked draw therefore comes before the moves that start from it, and a
 * restore comes last. The move tests use separate screen and work buffers, so that composing a
 * picture and bringing it to the screen can be told apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "gfx/Surface.h"
#include "sprite/SpriteSet.h"
#include "support/CaseNames.h"

namespace bp::sprite {
namespace {

using Picture = std::vector<uint8_t>;

// Values run from 1 to 251, so colour 0 does not occur and a pixel wrongly written as 0 shows up.
// Pictures with nearby seeds differ at every pixel, because the seed shifts the value by 13 modulo
// 251.
Picture pattern(int seed)
{
    Picture p(gfx::kSurfaceBytes);
    for (int i = 0; i < gfx::kSurfaceBytes; ++i)
        p[static_cast<std::size_t>(i)] = static_cast<uint8_t>((i * 7 + seed * 13 + i / 320) % 251 + 1);
    return p;
}

uint8_t at(const Picture& p, int x, int y) { return p[static_cast<std::size_t>(y * 320 + x)]; }

// Fill frame i with a recognisable pattern, with colour 0 in a checkerboard so
// masked drawing has holes.
void paintFrame(SpriteSet& set, int16_t i, bool holes)
{
    // Pixel (0, 0) is a hole when holes is set, since its coordinate sum is even. Without holes
    // the values start at 100 + i, so for the small frames used here no pixel is 0 and the whole
    // frame is opaque.
    uint8_t* f = set.frame(i);
    for (int y = 0; y < set.height(); ++y)
        for (int x = 0; x < set.width(); ++x)
            f[y * set.width() + x] = (holes && (x + y) % 2 == 0) ? 0 : static_cast<uint8_t>(100 + i + x + y);
}

TEST(SpriteSet, FramesAreSeparateBlocksOfTheFrameSize)
{
    Picture screen(gfx::kSurfaceBytes), work(gfx::kSurfaceBytes);
    SpriteSet set(99, 64, 64, screen.data(), work.data());
    int16_t w = 0, h = 0;
    set.frameSize(w, h);
    EXPECT_EQ(set.frameCount(), 99);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    // Writing the whole of every block leaves the others intact (no overlap).
    for (int16_t i = 0; i < 99; ++i)
        std::fill(set.frame(i), set.frame(i) + 4096, static_cast<uint8_t>(i + 1));
    // The check is a second loop so that a block damaged by a later fill is noticed. The values 1
    // to 99 fit a byte and are all different, and 4095 is the last byte of a 64 x 64 frame.
    for (int16_t i = 0; i < 99; ++i) {
        EXPECT_EQ(set.frame(i)[0], i + 1);
        EXPECT_EQ(set.frame(i)[4095], i + 1);
    }
}

TEST(SpriteSet, BlocksKeepTheirAddressThroughEveryOperation)
{
    Picture screen = pattern(1), work = pattern(1);
    SpriteSet set(5, 24, 24, screen.data(), work.data());
    // The addresses are compared, not the contents: a pointer taken from frame() has to stay
    // usable after grabbing, copying, drawing and moving.
    std::vector<const uint8_t*> before;
    for (int16_t i = 0; i < 5; ++i)
        before.push_back(set.frame(i));
    set.grabFrame(screen.data(), 2, 10, 10);
    set.copyFrame(0, 2);
    set.drawMasked(1, 50, 50, screen.data());
    set.moveMasked(3, 3, 1);
    for (int16_t i = 0; i < 5; ++i)
        EXPECT_EQ(set.frame(i), before[static_cast<std::size_t>(i)]);
}

TEST(SpriteSet, GrabThenDrawPutsTheSameRectangleElsewhere)
{
    Picture sheet = pattern(2), target = pattern(3);
    const Picture targetBefore = target;
    SpriteSet set(3, 17, 9, target.data(), target.data());
    set.grabFrame(sheet.data(), 1, 100, 40);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 17; ++x)
            ASSERT_EQ(set.frame(1)[y * 17 + x], at(sheet, 100 + x, 40 + y));

    // Gives the previous position a known value, different from the place drawn at next, so the
    // checks below can tell whether draw changes it.
    set.setPosition(7, 8);
    set.draw(1, 200, 150, target.data());
    EXPECT_EQ(set.posX(), 200);
    EXPECT_EQ(set.posY(), 150);
    EXPECT_EQ(set.prevX(), 7);  // draw leaves the previous position alone
    EXPECT_EQ(set.prevY(), 8);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool inside = x >= 200 && x < 217 && y >= 150 && y < 159;
            // The offsets lead back to the grabbed place: target (200, 150) is sheet (100, 40).
            // Everything outside the 17 x 9 rectangle must still match the old picture.
            ASSERT_EQ(at(target, x, y), inside ? at(sheet, x - 100, y - 110) : at(targetBefore, x, y));
        }
    // What was under it is held as the background.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 17; ++x)
            ASSERT_EQ(set.background()[y * 17 + x], at(targetBefore, 200 + x, 150 + y));
}

TEST(SpriteSet, MaskedDrawLeavesColourZeroPixelsAndSavesTheBackground)
{
    Picture target = pattern(4);
    const Picture before = target;
    SpriteSet set(2, 8, 6, target.data(), target.data());
    paintFrame(set, 0, true);
    set.drawMasked(0, 30, 40, target.data());
    EXPECT_EQ(set.posX(), 30);
    EXPECT_EQ(set.prevX(), 30);
    EXPECT_EQ(set.posY(), 40);
    EXPECT_EQ(set.prevY(), 40);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const uint8_t v = set.frame(0)[y * 8 + x];
            // A hole must show the old picture, while the saved background must hold the old pixel
            // under holes and solid pixels alike.
            ASSERT_EQ(at(target, 30 + x, 40 + y), v == 0 ? at(before, 30 + x, 40 + y) : v);
            ASSERT_EQ(set.background()[y * 8 + x], at(before, 30 + x, 40 + y));
        }

    // A frame of colour 0 only changes nothing, yet saves the background.
    Picture other = pattern(5);
    const Picture otherBefore = other;
    // Frame 1 has not been painted, so this also relies on a new set's frames starting out filled
    // with 0.
    set.drawMasked(1, 100, 100, other.data());
    EXPECT_EQ(other, otherBefore);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(set.background()[y * 8 + x], at(otherBefore, 100 + x, 100 + y));
}

// A start, a step and the place expected after it. With a 24 x 24 sprite the largest position is
// 320 - 24 = 296 across and 200 - 24 = 176 down, so 290 + 10 = 300 ends at 296.
struct ClampCase {
    int16_t startX, startY, dx, dy, wantX, wantY;
};

class SpriteSetClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(SpriteSetClamp, StepAgainstAnEdgeStopsFlush)
{
    const ClampCase c = GetParam();
    Picture screen = pattern(6), work = pattern(6);
    SpriteSet set(1, 24, 24, screen.data(), work.data());
    // Painted without holes because the first and last frame pixels are looked up on the screen
    // below; as holes they would let the background through.
    paintFrame(set, 0, false);
    set.setPosition(c.startX, c.startY);
    // Drawn into the work buffer only, so the sprite found on the screen afterwards got there
    // through moveMasked.
    set.drawMasked(0, c.startX, c.startY, work.data());
    set.moveMasked(c.dx, c.dy, 0);
    EXPECT_EQ(set.posX(), c.wantX);
    EXPECT_EQ(set.posY(), c.wantY);
    EXPECT_EQ(set.prevX(), c.wantX);
    EXPECT_EQ(set.prevY(), c.wantY);
    EXPECT_EQ(at(screen, c.wantX, c.wantY), set.frame(0)[0]);
    EXPECT_EQ(at(screen, c.wantX + 23, c.wantY + 23), set.frame(0)[24 * 24 - 1]);
}

INSTANTIATE_TEST_SUITE_P(Table, SpriteSetClamp,
                         ::testing::Values(ClampCase { 3, 50, -6, 0, 0, 50 },        // would be x = -3
                                           ClampCase { 290, 50, 10, 0, 296, 50 },    // past the right edge
                                           ClampCase { 100, 2, 0, -5, 100, 0 },      // past the top
                                           ClampCase { 100, 170, 0, 9, 100, 176 },   // past the bottom
                                           ClampCase { 296, 176, 4, 4, 296, 176 },   // already in the corner
                                           ClampCase { 10, 10, 5, -3, 15, 7 }),      // free move
                         [](const auto& caseInfo) {
                             const ClampCase& c = caseInfo.param;
                             // Googletest needs a distinct name for each case, so both the start
                             // and the step go into it.
                             return bp::test::caseName("From", c.startX, c.startY, "By", c.dx, c.dy);
                         });

TEST(SpriteSet, MoveRefreshesExactlyTheRectangleCoveringOldAndNewPlace)
{
    struct Step {
        int16_t dx, dy;
    };
    for (const Step step : { Step { 0, 0 }, Step { 5, 3 }, Step { -7, 2 }, Step { 4, -6 } }) {
        Picture work = pattern(7);
        Picture screen(gfx::kSurfaceBytes, 0xEE);  // differs from work everywhere
        SpriteSet set(2, 10, 12, screen.data(), work.data());
        paintFrame(set, 1, true);
        set.drawMasked(1, 60, 70, work.data());
        set.moveMasked(step.dx, step.dy, 1);
        // The covering rectangle starts at the smaller corner and grows by the size of the step;
        // right and bottom are exclusive. For the step (-7, 2) it spans x 53 to 69 and y 70 to 83.
        // No step here reaches an edge, so the full step counts.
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

TEST(SpriteSet, RestoreAfterMovesGivesThePictureBack)
{
    Picture screen = pattern(8);
    Picture work = screen;
    const Picture before = screen;
    SpriteSet set(3, 16, 16, screen.data(), work.data());
    for (int16_t i = 0; i < 3; ++i)
        paintFrame(set, i, true);
    set.setPosition(150, 90);
    set.drawMasked(0, 150, 90, screen.data());
    // The oversized steps mix clamping with free moves: x goes 154, 158, 0, 0, 0, 304 and y goes
    // 90, 94, 94, 94, 184, 181. The frame changes with each move as well.
    const int16_t steps[][2] = { { 4, 0 }, { 4, 4 }, { -300, 0 }, { 0, 0 }, { 0, 200 }, { 500, -3 } };
    int16_t i = 1;
    for (const auto& s : steps) {
        set.moveMasked(s[0], s[1], i);
        i = static_cast<int16_t>((i + 1) % 3);
    }
    // Makes sure a sprite is really on the screen, as otherwise the final comparison would pass
    // with nothing drawn.
    EXPECT_NE(screen, before);
    // One restore covers only the last place, so the picture comes back whole only if each move
    // has already cleared the place it left.
    set.restoreBackground(screen.data());
    EXPECT_EQ(screen, before);
}

TEST(SpriteSet, CopyFrameCopiesInRangeAndIgnoresTheRest)
{
    Picture s(gfx::kSurfaceBytes);
    SpriteSet set(4, 5, 3, s.data(), s.data());
    for (int16_t i = 0; i < 4; ++i)
        paintFrame(set, i, false);
    auto snapshot = [&] {
        std::vector<uint8_t> all;
        for (int16_t i = 0; i < 4; ++i)
            all.insert(all.end(), set.frame(i), set.frame(i) + 15);
        return all;
    };
    const auto start = snapshot();
    // An index one past the end and a negative one are tried on each side. The pair (1, 1) is in
    // range, but copying a frame onto itself must also leave everything as it was.
    for (const auto& bad : { std::pair<int16_t, int16_t> { 4, 0 }, { 0, 4 }, { -1, 2 }, { 2, -1 }, { 1, 1 } }) {
        set.copyFrame(bad.first, bad.second);
        EXPECT_EQ(snapshot(), start) << bad.first << " <- " << bad.second;
    }
    set.copyFrame(3, 1);
    EXPECT_TRUE(std::equal(set.frame(3), set.frame(3) + 15, set.frame(1)));
    EXPECT_TRUE(std::equal(set.frame(0), set.frame(0) + 15, start.begin()));
    // Each frame takes 5 x 3 = 15 bytes in the snapshot, so frame 2 starts at offset 30.
    EXPECT_TRUE(std::equal(set.frame(2), set.frame(2) + 15, start.begin() + 30));
}

}  // namespace
}  // namespace bp::sprite
