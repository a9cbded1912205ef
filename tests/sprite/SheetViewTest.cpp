// The document's sheet on the screen: View's show and restore, and the colour
// table loaded from the document's palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "doc/Document.h"
#include "files/SheetFiles.h"
#include "gfx/Surface.h"
#include "platform/headless/HeadlessMachine.h"
#include "sprite/SheetView.h"
#include "support/TestSupport.h"

namespace bp::sprite {
namespace {

using files::PcxResult;
using files::test::Bytes;

class SheetViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.copyDataFiles();
        machine.setVideoMode(0x13);
        screen = gfx::screenSurface();
    }

    Bytes screenBytes() const { return Bytes(screen, screen + gfx::kSurfaceBytes); }

    bp::test::TempFolder folder;
    platform::HeadlessMachine machine;
    platform::MachineScope scope { machine };
    gfx::Surface screen { nullptr };
};

TEST_F(SheetViewTest, ShowKeepsTheScreenAndRestorePutsItBack)
{
    std::fill_n(screen, gfx::kSurfaceBytes, uint8_t { 7 });
    const Bytes before = screenBytes();
    doc::Document document(60, 24, 24);
    ASSERT_EQ(document.makeBlank(), PcxResult::Ok);
    files::test::setPixels(document.sheet(), files::test::spritePixels());
    {
        SheetView view(screen);
        view.restore();  // without show: nothing
        EXPECT_TRUE(screenBytes() == before);

        SheetView::applyPalette(document);
        ASSERT_EQ(view.show(document), PcxResult::Ok);
        EXPECT_TRUE(view.shown());
        EXPECT_TRUE(screenBytes() == files::test::spritePixels());
        bp::test::savePicture(machine, "sprite_view_sheet");

        // A second show must not take the sheet for the screen to put back.
        screen[0] = 99;
        ASSERT_EQ(view.show(document), PcxResult::Ok);
        EXPECT_EQ(screen[0], 99);
        view.restore();
        EXPECT_FALSE(view.shown());
        EXPECT_TRUE(screenBytes() == before);

        ASSERT_EQ(view.show(document), PcxResult::Ok);
    }
    // Destroyed while shown: the screen comes back.
    EXPECT_TRUE(screenBytes() == before);
}

TEST_F(SheetViewTest, TheColourTableIsLoadedFromTheDocumentsPalette)
{
    doc::Document document(60, 24, 24);
    ASSERT_EQ(document.makeBlank(), PcxResult::Ok);
    SheetView::applyPalette(document);
    const Bytes blank = files::test::paletteOf(document.sheet());
    EXPECT_TRUE(std::equal(blank.begin(), blank.end(), machine.colours().begin()));

    // A palette read from another file, and one written in place, reach the
    // table through the same palette.
    files::test::writeBytes("OTHER.PAL", files::test::paletteRecord());
    ASSERT_EQ(document.sheet().loadPalette("OTHER.PAL"), PcxResult::Ok);
    document.palette()[3 * 9 + 1] = 63;
    SheetView::applyPalette(document);
    const Bytes other = files::test::paletteOf(document.sheet());
    EXPECT_NE(other, blank);
    EXPECT_EQ(other[3 * 9 + 1], 63);
    EXPECT_EQ(other[3 * 10 + 1], (255 - 10) / 4);
    EXPECT_TRUE(std::equal(other.begin(), other.end(), machine.colours().begin()));
}

}  // namespace
}  // namespace bp::sprite
