// The Bit-Map menu's operations on a frame on its own: exact results on a
// small numbered frame, and the pairs and repeats that give the frame back.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "doc/BitmapOperations.h"

namespace bp::doc {
namespace {

using Frame = std::vector<uint8_t>;

// A 5 x 3 frame numbered 1 to 15 row by row: odd sizes, so the middle column
// and row of the flips stay put.
const Frame kNumbered = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };

// A case holds the whole frame it wants, so one wrong or missed pixel fails it. The name becomes
// the end of the test's name, so it must be unique in the table and made of letters, digits or
// underscores.
struct ExactCase {
    std::string name;
    std::function<void(FrameBlock)> operation;
    Frame want;
};

class BitmapOperationExact : public ::testing::TestWithParam<ExactCase> {};

TEST_P(BitmapOperationExact, GivesTheExpectedFrame)
{
    const ExactCase& c = GetParam();
    // The operations write in place, so each case works on its own copy and kNumbered stays
    // numbered for the next one.
    Frame f = kNumbered;
    // Width comes first, then height. The block is given a bare pointer, so 5 x 3 has to match the
    // 15 bytes of the vector.
    c.operation(FrameBlock { f.data(), 5, 3 });
    EXPECT_EQ(f, c.want);
}

// A scroll moves by one pixel and wraps. Sideways it wraps inside each row, so 1 2 3 4 5 scrolled
// left is 2 3 4 5 1. Up or down it carries a whole row to the far side, so 1 to 5 end up last
// after one scroll up. Invert gives 255 less the value: 1 becomes 254 and 15 becomes 240.
INSTANTIATE_TEST_SUITE_P(
    Table, BitmapOperationExact,
    ::testing::Values(
        ExactCase { "Clear", [](FrameBlock f) { fillFrame(f, 0); }, Frame(15, 0) },
        ExactCase { "ColourFill", [](FrameBlock f) { fillFrame(f, 201); }, Frame(15, 201) },
        ExactCase { "ScrollLeft", [](FrameBlock f) { scrollLeft(f); },
                    { 2, 3, 4, 5, 1, 7, 8, 9, 10, 6, 12, 13, 14, 15, 11 } },
        ExactCase { "ScrollRight", [](FrameBlock f) { scrollRight(f); },
                    { 5, 1, 2, 3, 4, 10, 6, 7, 8, 9, 15, 11, 12, 13, 14 } },
        ExactCase { "ScrollUp", [](FrameBlock f) { scrollUp(f); },
                    { 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5 } },
        ExactCase { "ScrollDown", [](FrameBlock f) { scrollDown(f); },
                    { 11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } },
        ExactCase { "FlipHorizontal", [](FrameBlock f) { flipHorizontal(f); },
                    { 5, 4, 3, 2, 1, 10, 9, 8, 7, 6, 15, 14, 13, 12, 11 } },
        ExactCase { "FlipVertical", [](FrameBlock f) { flipVertical(f); },
                    { 11, 12, 13, 14, 15, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5 } },
        ExactCase { "Invert", [](FrameBlock f) { invertFrame(f); },
                    { 254, 253, 252, 251, 250, 249, 248, 247, 246, 245, 244, 243, 242, 241, 240 } }),
    [](const ::testing::TestParamInfo<ExactCase>& p) { return p.param.name; });

// No wanted frame is kept here, because the starting frame is the answer. An operation that did
// nothing would pass this too, which is why the exact table above is needed beside it.
struct RoundTrip {
    std::string name;
    std::function<void(FrameBlock)> operations;
};

class BitmapOperationRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(BitmapOperationRoundTrip, GivesTheStartingFrameBack)
{
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // The sides differ, so a mix-up of width and height shows: 19 scrolls do not bring a row of 24
    // noisy pixels back.
    Frame start(24 * 19);
    for (auto& v : start)
        v = static_cast<uint8_t>(random());
    Frame f = start;
    GetParam().operations(FrameBlock { f.data(), 24, 19 });
    EXPECT_EQ(f, start);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BitmapOperationRoundTrip,
    ::testing::Values(RoundTrip { "ScrollLeftWidthTimes",
                                  [](FrameBlock f) {
                                      // Each scroll moves a row by one pixel with wrap, so after
                                      // 24 of them every pixel is back in its column.
                                      for (int i = 0; i < f.width; ++i)
                                          scrollLeft(f);
                                  } },
                      RoundTrip { "ScrollRightWidthTimes",
                                  [](FrameBlock f) {
                                      for (int i = 0; i < f.width; ++i)
                                          scrollRight(f);
                                  } },
                      RoundTrip { "ScrollUpHeightTimes",
                                  [](FrameBlock f) {
                                      // Rows wrap as columns do, but here the count is the height,
                                      // 19.
                                      for (int i = 0; i < f.height; ++i)
                                          scrollUp(f);
                                  } },
                      RoundTrip { "ScrollDownHeightTimes",
                                  [](FrameBlock f) {
                                      for (int i = 0; i < f.height; ++i)
                                          scrollDown(f);
                                  } },
                      RoundTrip { "LeftThenRight",
                                  [](FrameBlock f) {
                                      // The left scroll takes column 0 to column 23, and the right
                                      // scroll must bring that same column back to 0.
                                      scrollLeft(f);
                                      scrollRight(f);
                                  } },
                      RoundTrip { "UpThenDown",
                                  [](FrameBlock f) {
                                      scrollUp(f);
                                      scrollDown(f);
                                  } },
                      RoundTrip { "FlipHorizontalTwice",
                                  [](FrameBlock f) {
                                      // A flip swaps column x with column 23 - x, so it is its own
                                      // inverse. The even width leaves no middle column here.
                                      flipHorizontal(f);
                                      flipHorizontal(f);
                                  } },
                      RoundTrip { "FlipVerticalTwice",
                                  [](FrameBlock f) {
                                      // Row 0 swaps with row 18, and row 9 of the 19 stays where
                                      // it is.
                                      flipVertical(f);
                                      flipVertical(f);
                                  } },
                      RoundTrip { "InvertTwice",
                                  [](FrameBlock f) {
                                      // 255 - (255 - v) is v again for each byte value.
                                      invertFrame(f);
                                      invertFrame(f);
                                  } }),
    [](const ::testing::TestParamInfo<RoundTrip>& p) { return p.param.name; });

// With two columns, a wrap by one either way and a mirror are the same swap, so one expected frame
// serves all three.
TEST(BitmapOperations, OnATwoPixelWideFrameScrollsAndTheFlipAgree)
{
    const Frame start = { 1, 2, 3, 4, 5, 6, 7, 8 };
    const Frame swapped = { 2, 1, 4, 3, 6, 5, 8, 7 };
    // The list needs one common type, so the three functions must share a signature. An operation
    // with a further argument would not compile here.
    for (auto op : { &scrollLeft, &scrollRight, &flipHorizontal }) {
        Frame f = start;
        op(FrameBlock { f.data(), 2, 4 });
        EXPECT_EQ(f, swapped);
    }
}

TEST(BitmapOperations, ReplaceColourChangesEveryMatchingPixelAndNoOther)
{
    // The 6s stand at a row's start, at a row's end and side by side, with other values between
    // them. 99 is not in the starting frame, so a pixel holding it afterwards must have been
    // replaced.
    Frame f = { 6, 1, 6, 2, 6, 3, 6, 4, 6, 5, 6, 6, 7, 6, 8 };
    replaceColour(FrameBlock { f.data(), 5, 3 }, 6, 99);
    EXPECT_EQ(f, Frame({ 99, 1, 99, 2, 99, 3, 99, 4, 99, 5, 99, 99, 7, 99, 8 }));
}

}  // namespace
}  // namespace bp::doc
