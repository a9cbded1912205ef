#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "WidgetBench.h"
#include "doc/BitmapOperations.h"
#include "platform/KeyCodes.h"

namespace bp::sprite {
namespace {

using test::WidgetBench;
using Frame = std::vector<uint8_t>;

Frame frameOf(const WidgetBench& b, int16_t i)
{
    const uint8_t* f = b.sprites->frame(i);
    return Frame(f, f + b.sprites->width() * b.sprites->height());
}

void setFrame(WidgetBench& b, int16_t i, const Frame& f)
{
    std::copy(f.begin(), f.end(), b.sprites->frame(i));
    b.editor->drawPixels();
    b.list->refreshCurrent();
}

// The editor's cells and the current thumbnail both show the frame.
void expectShown(const WidgetBench& b)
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

struct EditorCase {
    std::string name;
    std::function<void(PixelEditor&)> onEditor;
    std::function<void(doc::FrameBlock)> onFrame;
};

class BitmapOperationOnEditor : public ::testing::TestWithParam<EditorCase> {};

// The editor changes the frame it edits as the document's operation does,
// leaves the other frames alone and draws the result.
TEST_P(BitmapOperationOnEditor, ChangesTheCurrentFrameOnlyAndRedrawsIt)
{
    const EditorCase& c = GetParam();
    WidgetBench b(3, 5, 3);
    const Frame numbered = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
    setFrame(b, 0, numbered);
    const Frame other = frameOf(b, 1);
    Frame want = numbered;
    c.onFrame(doc::FrameBlock { want.data(), 5, 3 });
    ASSERT_NE(want, numbered);
    c.onEditor(*b.editor);
    b.list->refreshCurrent();  // as the command handlers do
    EXPECT_EQ(frameOf(b, 0), want);
    EXPECT_EQ(frameOf(b, 1), other);
    expectShown(b);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BitmapOperationOnEditor,
    ::testing::Values(
        EditorCase { "Clear", [](PixelEditor& e) { e.fillAll(0); }, [](doc::FrameBlock f) { doc::fillFrame(f, 0); } },
        EditorCase { "ColourFill", [](PixelEditor& e) { e.fillAll(201); },
                     [](doc::FrameBlock f) { doc::fillFrame(f, 201); } },
        EditorCase { "ScrollLeft", [](PixelEditor& e) { e.scrollLeft(); }, &doc::scrollLeft },
        EditorCase { "ScrollRight", [](PixelEditor& e) { e.scrollRight(); }, &doc::scrollRight },
        EditorCase { "ScrollUp", [](PixelEditor& e) { e.scrollUp(); }, &doc::scrollUp },
        EditorCase { "ScrollDown", [](PixelEditor& e) { e.scrollDown(); }, &doc::scrollDown },
        EditorCase { "FlipHorizontal", [](PixelEditor& e) { e.flipHorizontal(); }, &doc::flipHorizontal },
        EditorCase { "FlipVertical", [](PixelEditor& e) { e.flipVertical(); }, &doc::flipVertical },
        EditorCase { "Invert", [](PixelEditor& e) { e.invert(); }, &doc::invertFrame }),
    [](const ::testing::TestParamInfo<EditorCase>& p) { return p.param.name; });

TEST(BitmapOperations, ReplaceColourChangesEveryMatchingPixelAndRefreshesTheThumbnail)
{
    WidgetBench b(4, 5, 3);
    setFrame(b, 0, { 6, 1, 6, 2, 6, 3, 6, 4, 6, 5, 6, 6, 7, 6, 8 });
    // Cursor onto pixel (1, 1), which holds 6.
    b.editor->handleEvent(input::Event::key(platform::key::Right));
    b.editor->handleEvent(input::Event::key(platform::key::Down));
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

// Ctrl+R's edit (the shell's key, wherever the pointer is): the colour of the
// cell under the cursor becomes the current colour everywhere.
TEST(BitmapOperations, ReplacingTheColourUnderTheCursorReachesEveryPixelOfIt)
{
    WidgetBench b(4, 24, 24);
    b.sprites->frame(0)[0] = 5;
    b.sprites->frame(0)[100] = 5;
    b.sprites->frame(0)[101] = 6;
    int x = 0, y = 0;
    b.machine.moveTo(11, 26).press().release();  // cell (0, 0): paints it with colour 0
    WidgetBench::pickerCell(5, x, y);
    b.machine.click(x, y).moveTo(11, 26).moveTo(300, 190);
    b.run();
    b.editor->replaceColour(b.editor->paintColour());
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
