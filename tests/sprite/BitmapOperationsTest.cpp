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
    b.list->show();
}

// The editor's cells and the current thumbnail both show the frame.
void expectShown(const WidgetBench& b)
{
    const int16_t w = b.sprites->width(), h = b.sprites->height();
    const uint8_t* f = b.sprites->frame(b.document->currentSprite());
    for (int16_t j = 0; j < h; ++j)
        for (int16_t k = 0; k < w; ++k) {
            int x = 0, y = 0;
            b.cellInterior(k, j, x, y);
            ASSERT_EQ(b.machine.pixel(x, y), f[j * w + k]) << "cell " << k << "," << j;
            b.thumbnailPixel(b.document->currentSprite(), k, j, x, y);
            ASSERT_EQ(b.machine.pixel(x, y), f[j * w + k]) << "thumbnail " << k << "," << j;
        }
}

struct EditorCase {
    std::string name;
    std::function<void(doc::Document&)> onDocument;
    std::function<void(doc::FrameBlock)> onFrame;
};

class BitmapOperationOnEditor : public ::testing::TestWithParam<EditorCase> {};

// The document changes its current frame as the operation on a frame block
// does and leaves the other frames alone; the editor and the thumbnail draw
// the result from its report.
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
    c.onDocument(*b.document);
    EXPECT_EQ(frameOf(b, 0), want);
    EXPECT_EQ(frameOf(b, 1), other);
    expectShown(b);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BitmapOperationOnEditor,
    ::testing::Values(
        EditorCase { "Clear", [](doc::Document& d) { d.fillSprite(0); }, [](doc::FrameBlock f) { doc::fillFrame(f, 0); } },
        EditorCase { "ColourFill", [](doc::Document& d) { d.fillSprite(201); },
                     [](doc::FrameBlock f) { doc::fillFrame(f, 201); } },
        EditorCase { "ScrollLeft", [](doc::Document& d) { d.operateOnSprite(&doc::scrollLeft); }, &doc::scrollLeft },
        EditorCase { "ScrollRight", [](doc::Document& d) { d.operateOnSprite(&doc::scrollRight); }, &doc::scrollRight },
        EditorCase { "ScrollUp", [](doc::Document& d) { d.operateOnSprite(&doc::scrollUp); }, &doc::scrollUp },
        EditorCase { "ScrollDown", [](doc::Document& d) { d.operateOnSprite(&doc::scrollDown); }, &doc::scrollDown },
        EditorCase { "FlipHorizontal", [](doc::Document& d) { d.operateOnSprite(&doc::flipHorizontal); }, &doc::flipHorizontal },
        EditorCase { "FlipVertical", [](doc::Document& d) { d.operateOnSprite(&doc::flipVertical); }, &doc::flipVertical },
        EditorCase { "Invert", [](doc::Document& d) { d.operateOnSprite(&doc::invertFrame); }, &doc::invertFrame }),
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
    expectShown(b);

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
