#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "SpriteBench.h"

namespace bp::sprite {
namespace {

using test::MainScreenBench;
using Frame = std::vector<uint8_t>;

Frame frameOf(const MainScreenBench& b, int16_t i)
{
    const uint8_t* f = b.sprites->frame(i);
    return Frame(f, f + b.sprites->width() * b.sprites->height());
}

void setFrame(MainScreenBench& b, int16_t i, const Frame& f)
{
    std::copy(f.begin(), f.end(), b.sprites->frame(i));
    b.editor->drawPixels();
    b.list->refreshCurrent();
}

// The editor's cells and the current thumbnail both show the frame.
void expectShown(const MainScreenBench& b)
{
    const int16_t w = b.sprites->width(), h = b.sprites->height();
    const uint8_t* f = b.sprites->frame(b.list->currentIndex());
    for (int16_t j = 0; j < h; ++j)
        for (int16_t k = 0; k < w; ++k) {
            int x = 0, y = 0;
            b.cellInterior(k, j, x, y);
            ASSERT_EQ(b.machine.pixel(x, y), f[j * w + k]) << "cell " << k << "," << j;
            b.thumbnailPixel(b.list->currentIndex(), k, j, x, y);
            ASSERT_EQ(b.machine.pixel(x, y), f[j * w + k]) << "thumbnail " << k << "," << j;
        }
}

// A 5 x 3 frame numbered 1 to 15 row by row: odd sizes, so the middle column
// and row of the flips stay put.
const Frame kNumbered = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };

struct ExactCase {
    std::string name;
    std::function<void(PixelEditor&)> operation;
    Frame want;
};

class BitmapOperationExact : public ::testing::TestWithParam<ExactCase> {};

TEST_P(BitmapOperationExact, GivesTheExpectedFrameAndRedrawsIt)
{
    const ExactCase& c = GetParam();
    MainScreenBench b(3, 5, 3);
    setFrame(b, 0, kNumbered);
    const Frame other = frameOf(b, 1);
    c.operation(*b.editor);
    b.list->refreshCurrent();  // as the command handlers do
    EXPECT_EQ(frameOf(b, 0), c.want);
    EXPECT_EQ(frameOf(b, 1), other);
    expectShown(b);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BitmapOperationExact,
    ::testing::Values(
        ExactCase { "Clear", [](PixelEditor& e) { e.fillAll(0); }, Frame(15, 0) },
        ExactCase { "ColourFill", [](PixelEditor& e) { e.fillAll(201); }, Frame(15, 201) },
        ExactCase { "ScrollLeft", [](PixelEditor& e) { e.scrollLeft(); },
                    { 2, 3, 4, 5, 1, 7, 8, 9, 10, 6, 12, 13, 14, 15, 11 } },
        ExactCase { "ScrollRight", [](PixelEditor& e) { e.scrollRight(); },
                    { 5, 1, 2, 3, 4, 10, 6, 7, 8, 9, 15, 11, 12, 13, 14 } },
        ExactCase { "ScrollUp", [](PixelEditor& e) { e.scrollUp(); },
                    { 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5 } },
        ExactCase { "ScrollDown", [](PixelEditor& e) { e.scrollDown(); },
                    { 11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 } },
        ExactCase { "FlipHorizontal", [](PixelEditor& e) { e.flipHorizontal(); },
                    { 5, 4, 3, 2, 1, 10, 9, 8, 7, 6, 15, 14, 13, 12, 11 } },
        ExactCase { "FlipVertical", [](PixelEditor& e) { e.flipVertical(); },
                    { 11, 12, 13, 14, 15, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5 } },
        ExactCase { "Invert", [](PixelEditor& e) { e.invert(); },
                    { 254, 253, 252, 251, 250, 249, 248, 247, 246, 245, 244, 243, 242, 241, 240 } }),
    [](const ::testing::TestParamInfo<ExactCase>& p) { return p.param.name; });

struct RoundTrip {
    std::string name;
    std::function<void(PixelEditor&, int16_t w, int16_t h)> operations;
};

class BitmapOperationRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(BitmapOperationRoundTrip, GivesTheStartingFrameBack)
{
    MainScreenBench b(2, 24, 19);
    std::mt19937 random(7);
    Frame start(24 * 19);
    for (auto& v : start)
        v = static_cast<uint8_t>(random());
    setFrame(b, 0, start);
    GetParam().operations(*b.editor, 24, 19);
    EXPECT_EQ(frameOf(b, 0), start);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BitmapOperationRoundTrip,
    ::testing::Values(RoundTrip { "ScrollLeftWidthTimes",
                                  [](PixelEditor& e, int16_t w, int16_t) {
                                      for (int i = 0; i < w; ++i)
                                          e.scrollLeft();
                                  } },
                      RoundTrip { "ScrollRightWidthTimes",
                                  [](PixelEditor& e, int16_t w, int16_t) {
                                      for (int i = 0; i < w; ++i)
                                          e.scrollRight();
                                  } },
                      RoundTrip { "ScrollUpHeightTimes",
                                  [](PixelEditor& e, int16_t, int16_t h) {
                                      for (int i = 0; i < h; ++i)
                                          e.scrollUp();
                                  } },
                      RoundTrip { "ScrollDownHeightTimes",
                                  [](PixelEditor& e, int16_t, int16_t h) {
                                      for (int i = 0; i < h; ++i)
                                          e.scrollDown();
                                  } },
                      RoundTrip { "LeftThenRight",
                                  [](PixelEditor& e, int16_t, int16_t) {
                                      e.scrollLeft();
                                      e.scrollRight();
                                  } },
                      RoundTrip { "UpThenDown",
                                  [](PixelEditor& e, int16_t, int16_t) {
                                      e.scrollUp();
                                      e.scrollDown();
                                  } },
                      RoundTrip { "FlipHorizontalTwice",
                                  [](PixelEditor& e, int16_t, int16_t) {
                                      e.flipHorizontal();
                                      e.flipHorizontal();
                                  } },
                      RoundTrip { "FlipVerticalTwice",
                                  [](PixelEditor& e, int16_t, int16_t) {
                                      e.flipVertical();
                                      e.flipVertical();
                                  } },
                      RoundTrip { "InvertTwice",
                                  [](PixelEditor& e, int16_t, int16_t) {
                                      e.invert();
                                      e.invert();
                                  } }),
    [](const ::testing::TestParamInfo<RoundTrip>& p) { return p.param.name; });

TEST(BitmapOperations, OnATwoPixelWideFrameScrollsAndTheFlipAgree)
{
    MainScreenBench b(1, 2, 4);
    const Frame start = { 1, 2, 3, 4, 5, 6, 7, 8 };
    const Frame swapped = { 2, 1, 4, 3, 6, 5, 8, 7 };
    for (auto op : { &PixelEditor::scrollLeft, &PixelEditor::scrollRight, &PixelEditor::flipHorizontal }) {
        setFrame(b, 0, start);
        (b.editor.get()->*op)();
        EXPECT_EQ(frameOf(b, 0), swapped);
    }
}

TEST(BitmapOperations, ReplaceColourChangesEveryMatchingPixelAndRefreshesTheThumbnail)
{
    MainScreenBench b(4, 5, 3);
    setFrame(b, 0, { 6, 1, 6, 2, 6, 3, 6, 4, 6, 5, 6, 6, 7, 6, 8 });
    // Cursor onto pixel (1, 1), which holds 6.
    b.editor->handleEvent(input::Event::key(input::key::Right));
    b.editor->handleEvent(input::Event::key(input::key::Down));
    b.editor->replaceColour(99);
    EXPECT_EQ(frameOf(b, 0), Frame({ 99, 1, 99, 2, 99, 3, 99, 4, 99, 5, 99, 99, 7, 99, 8 }));
    expectShown(b);  // no refreshCurrent here: the editor does it itself

    // The current colour equal to the one under the cursor: nothing changes,
    // yet cells and thumbnail are still drawn again from the frame.
    const Frame same = frameOf(b, 0);
    int cx = 0, cy = 0, tx = 0, ty = 0;
    b.cellInterior(3, 2, cx, cy);
    b.thumbnailPixel(0, 3, 2, tx, ty);
    b.machine.screenMemory()[cy * 320 + cx] = 222;
    b.machine.screenMemory()[ty * 320 + tx] = 222;
    b.editor->replaceColour(99);
    EXPECT_EQ(frameOf(b, 0), same);
    expectShown(b);
}

TEST(BitmapOperations, CtrlRReachesTheEditorWhereverThePointerIs)
{
    MainScreenBench b(4, 24, 24);
    b.sprites->frame(0)[0] = 5;
    b.sprites->frame(0)[100] = 5;
    b.sprites->frame(0)[101] = 6;
    int x = 0, y = 0;
    b.machine.moveTo(11, 26).press().release();  // cell (0, 0): paints it with colour 0
    MainScreenBench::pickerCell(5, x, y);
    b.machine.click(x, y).moveTo(11, 26).moveTo(300, 190).key(input::key::CtrlR);
    b.run();
    // The cell under the cursor held 0, so every 0 became 5.
    EXPECT_EQ(b.sprites->frame(0)[0], 5);
    EXPECT_EQ(b.sprites->frame(0)[101], 6);
    int zeros = 0;
    for (int i = 0; i < 24 * 24; ++i)
        zeros += b.sprites->frame(0)[i] == 0;
    EXPECT_EQ(zeros, 0);
    expectShown(b);
}

}  // namespace
}  // namespace bp::sprite
