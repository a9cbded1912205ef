/*
 * Checks that a sprite set keeps each frame in a block of its own and moves pixels between frames
 * and 320x200 pictures without touching anything else. Patterned pictures serve as source and
 * target, and frames are read back through the pointers that frame() returns. Copies taken
 * beforehand show what had to stay unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "doc/SpritePictures.h"
#include "doc/SpriteSet.h"
#include "gfx/Surface.h"

namespace bp::doc {
namespace {

using test::at;
using test::paintFrame;
using test::pattern;
using test::Picture;

TEST(SpriteSet, FramesAreSeparateBlocksOfTheFrameSize)
{
    SpriteSet set(99, 64, 64);
    int16_t w = 0, h = 0;
    set.frameSize(w, h);
    EXPECT_EQ(set.frameCount(), 99);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 64);
    // Writing the whole of every block leaves the others intact (no overlap).
    for (int16_t i = 0; i < 99; ++i)
        std::fill(set.frame(i), set.frame(i) + 4096, static_cast<uint8_t>(i + 1));
    // Reading starts only after every block is written, so a later block that overlapped an
    // earlier one would show in its first or last byte.
    for (int16_t i = 0; i < 99; ++i) {
        EXPECT_EQ(set.frame(i)[0], i + 1);
        EXPECT_EQ(set.frame(i)[4095], i + 1);
    }
}

TEST(SpriteSet, BlocksKeepTheirAddressThroughEveryOperation)
{
    Picture screen = pattern(1);
    SpriteSet set(5, 24, 24);
    std::vector<const uint8_t*> before;
    for (int16_t i = 0; i < 5; ++i)
        before.push_back(set.frame(i));
    // The pointers taken above must survive a grab, a copy and a put, so a caller may hold one
    // across these calls.
    set.grabFrame(screen.data(), 2, 10, 10);
    set.copyFrame(0, 2);
    set.putFrame(1, 50, 50, screen.data());
    for (int16_t i = 0; i < 5; ++i)
        EXPECT_EQ(set.frame(i), before[static_cast<std::size_t>(i)]);
}

TEST(SpriteSet, GrabThenPutPutsTheSameRectangleElsewhere)
{
    Picture sheet = pattern(2), target = pattern(3);
    const Picture targetBefore = target;
    SpriteSet set(3, 17, 9);
    set.grabFrame(sheet.data(), 1, 100, 40);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 17; ++x)
            ASSERT_EQ(set.frame(1)[y * 17 + x], at(sheet, 100 + x, 40 + y));

    set.putFrame(1, 200, 150, target.data());
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool inside = x >= 200 && x < 217 && y >= 150 && y < 159;
            // Target (200,150) must hold sheet (100,40), hence the shifts of 100 and 110.
            ASSERT_EQ(at(target, x, y), inside ? at(sheet, x - 100, y - 110) : at(targetBefore, x, y));
        }
}

TEST(SpriteSet, CopyFrameCopiesInRangeAndIgnoresTheRest)
{
    SpriteSet set(4, 5, 3);
    for (int16_t i = 0; i < 4; ++i)
        paintFrame(set, i, false);
    auto snapshot = [&] {
        std::vector<uint8_t> all;
        for (int16_t i = 0; i < 4; ++i)
            all.insert(all.end(), set.frame(i), set.frame(i) + 15);
        return all;
    };
    const auto start = snapshot();
    // Destination comes first, then source: 4 is one past the last frame, and { 1, 1 } copies a
    // frame onto itself.
    for (const auto& bad : { std::pair<int16_t, int16_t> { 4, 0 }, { 0, 4 }, { -1, 2 }, { 2, -1 }, { 1, 1 } }) {
        set.copyFrame(bad.first, bad.second);
        EXPECT_EQ(snapshot(), start) << bad.first << " <- " << bad.second;
    }
    set.copyFrame(3, 1);
    EXPECT_TRUE(std::equal(set.frame(3), set.frame(3) + 15, set.frame(1)));
    EXPECT_TRUE(std::equal(set.frame(0), set.frame(0) + 15, start.begin()));
    // Frame 2 starts at byte 30 of the snapshot, after two frames of 5 x 3 bytes.
    EXPECT_TRUE(std::equal(set.frame(2), set.frame(2) + 15, start.begin() + 30));
}

}  // namespace
}  // namespace bp::doc
