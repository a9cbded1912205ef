// The editing commands and the keys of the main screen, driven through the
// real command loop: Copy, the Bit-Map operations by menu and by keys, Grid,
// View, Ctrl+R, page keys, Alt+X, and where mouse events and keys go.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "doc/SpriteSet.h"
#include "platform/KeyCodes.h"
#include "platform/UsKeyboard.h"
#include "shell/Dispatch.h"
#include "sprite/PalettePicker.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"
#include "support/TestSupport.h"
#include "ui/MenuBar.h"

namespace bp::shell {
namespace {

namespace key = platform::key;

using platform::HeadlessMachine;
using test::chooseByKeys;
using test::chooseByMouse;
using test::EditorRun;

class Editing : public ::testing::Test {
protected:
    void SetUp() override { folder.copyDataFiles(); }
    bp::test::TempFolder folder;
    HeadlessMachine machine;
};

uint8_t pixelOf(const EditorState& s, int sprite, int k, int j)
{
    return s.document->sprites().frame(static_cast<int16_t>(sprite))[j * s.document->spriteWidth() + k];
}

// Thumbnail place p's frame pixel (k, j) on the screen, 24 x 24 sprites.
uint8_t thumbnailPixel(const HeadlessMachine& m, int place, int k, int j)
{
    return m.pixel(169 + 43 * (place % 3) + 2 + k, 29 + 43 * (place / 3) + 2 + j);
}

uint8_t editorCellPixel(const HeadlessMachine& m, int k, int j)
{
    int x = 0, y = 0;
    test::Geometry {}.cellCentre(k, j, x, y);
    return m.pixel(x, y);
}

void copySprite(HeadlessMachine& m, const std::string& from, const std::string& to)
{
    chooseByKeys(m, 2, 1);
    test::clearField(m, 2);
    m.type(from).key(key::Tab);
    test::clearField(m, 2);
    m.type(to).key(key::Enter);
}

TEST_F(Editing, CopyOntoAnotherSpriteChangesOnlyItsThumbnail)
{
    EditorRun run(machine);
    test::pickColour(machine, 30);
    test::paintCell(machine, 2, 2);
    copySprite(machine, "1", "5");
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);
    const EditorState& s = run.state;
    EXPECT_EQ(pixelOf(s, 4, 2, 2), 30);
    EXPECT_EQ(thumbnailPixel(machine, 4, 2, 2), 30);
    EXPECT_EQ(s.document->currentSprite(), 0);
    EXPECT_EQ(s.editor->framePixels(), s.document->sprites().frame(0));
}

TEST_F(Editing, CopyOntoTheCurrentSpriteShowsItInTheEditor)
{
    EditorRun run(machine);
    test::pickColour(machine, 30);
    test::paintCell(machine, 2, 2);
    test::clickThumbnail(machine, 1);
    copySprite(machine, "1", "2");
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(pixelOf(run.state, 1, 2, 2), 30);
    EXPECT_EQ(editorCellPixel(machine, 2, 2), 30);
    EXPECT_EQ(thumbnailPixel(machine, 1, 2, 2), 30);
}

TEST_F(Editing, CopyRefusesBadNumbersAndAcceptsTheSameTwice)
{
    struct Case {
        const char* from;
        const char* to;
        bool refused;
    };
    const Case cases[] = { { "0", "1", true }, { "1", "61", true }, { "1", "", true }, { "x", "2", true },
                           { "3", "3", false }, { "60", "1", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        HeadlessMachine m;
        EditorRun run(m);
        test::pickColour(m, 30);
        test::paintCell(m, 2, 2);
        copySprite(m, c.from, c.to);
        if (c.refused)
            m.key(key::Enter);
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(m.stepsLeft(), 0U);
        EXPECT_EQ(run.toldUser("Bad sprite number", 4), c.refused);
        EXPECT_EQ(pixelOf(run.state, 0, 2, 2), c.from == std::string("60") ? 0 : 30);
    }
}

struct BitmapCase {
    const char* name;
    int item;  // of the Bit-Map menu
    // Value expected at (k, j) when (1, 2) held 9 and everything else 0.
    std::function<int(int, int)> expected;
};

int marked(int k, int j, int mk, int mj)
{
    return k == mk && j == mj ? 9 : 0;
}

const BitmapCase kBitmapCases[] = {
    { "Clear", 2, [](int, int) { return 0; } },
    { "Color Fill", 3, [](int, int) { return 9; } },
    { "Scroll Left", 4, [](int k, int j) { return marked(k, j, 0, 2); } },
    { "Scroll Right", 5, [](int k, int j) { return marked(k, j, 2, 2); } },
    { "Scroll Up", 6, [](int k, int j) { return marked(k, j, 1, 1); } },
    { "Scroll Down", 7, [](int k, int j) { return marked(k, j, 1, 3); } },
    { "Flip Horizontal", 8, [](int k, int j) { return marked(k, j, 22, 2); } },
    { "Flip Vertical", 9, [](int k, int j) { return marked(k, j, 1, 21); } },
    { "Invert", 10, [](int k, int j) { return k == 1 && j == 2 ? 246 : 255; } },
};

// Each operation reaches the current sprite by the mouse and by the keys,
// and its thumbnail follows at once.
TEST_F(Editing, BitmapOperationsFromTheMenuAndByKeys)
{
    for (const BitmapCase& c : kBitmapCases)
        for (bool byKeys : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (byKeys ? " by keys" : " by mouse"));
            HeadlessMachine m;
            EditorRun run(m);
            test::pickColour(m, 9);
            test::paintCell(m, 1, 2);
            test::moveAway(m);
            if (byKeys)
                chooseByKeys(m, 2, c.item);
            else
                chooseByMouse(m, 2, c.item);
            test::exitWithoutSaving(m);
            ASSERT_EQ(run.run(), 0);
            EXPECT_EQ(run.state.menuBar->getOpenMenu(), 0);
            for (int j = 0; j < 24; ++j)
                for (int k = 0; k < 24; ++k) {
                    ASSERT_EQ(pixelOf(run.state, 0, k, j), c.expected(k, j)) << k << "," << j;
                    ASSERT_EQ(thumbnailPixel(m, 0, k, j), c.expected(k, j)) << k << "," << j;
                }
            EXPECT_EQ(editorCellPixel(m, 0, 0), c.expected(0, 0));
        }
}

TEST_F(Editing, GridOffAndOn)
{
    EditorRun run(machine);
    chooseByMouse(machine, 5, 2);  // Grid Off
    chooseByMouse(machine, 5, 2);  // again: nothing changes
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);
    EXPECT_FALSE(run.state.editor->isGridVisible());
    EXPECT_NE(machine.pixel(8, 100), 4);  // the editor's left grid line
    bp::test::savePicture(machine, "shell_grid_off");

    HeadlessMachine second;
    EditorRun again(second);
    chooseByKeys(second, 5, 2);
    chooseByKeys(second, 5, 1);  // Grid On
    chooseByKeys(second, 5, 1);
    test::exitWithoutSaving(second);
    ASSERT_EQ(again.run(), 0);
    EXPECT_TRUE(again.state.editor->isGridVisible());
    EXPECT_EQ(second.pixel(8, 100), 4);
}

// View shows the sheet laid out (sprite 14 at (24, 24)) until a key or a
// release with nothing else going on; a press alone does not end it.
TEST_F(Editing, ViewShowsTheSheetUntilAReleaseOrAKey)
{
    struct Ending {
        const char* name;
        std::function<void(HeadlessMachine&)> end;
    };
    const Ending endings[] = {
        { "left click", [](HeadlessMachine& m) { m.press(1).idle(2).release(1); } },
        { "right click", [](HeadlessMachine& m) { m.press(2).idle().release(2); } },
        { "key", [](HeadlessMachine& m) { m.key(platform::usKeyCode('a')); } },
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        HeadlessMachine m;
        EditorRun run(m);
        test::pickColour(m, 9);
        test::paintCell(m, 0, 0);
        m.key(key::PgDn);  // sprite 9 current
        test::clickThumbnail(m, 5);  // sprite 14
        test::pickColour(m, 12);
        test::paintCell(m, 0, 0);
        chooseByMouse(m, 5, 3);  // View, chosen by a release over the item
        int x = 0, y = 0;
        test::Geometry {}.cellCentre(3, 3, x, y);
        m.moveTo(x, y).idle(2);
        e.end(m);
        m.idle();
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(m.stepsLeft(), 0U);
        // Had the view ended early, the click would have painted a cell.
        EXPECT_EQ(pixelOf(run.state, 14, 3, 3), 0);
        // The sheet was shown: sprite 0's and sprite 14's pixels, no menu bar.
        EXPECT_TRUE(run.anyScreen([](const uint8_t* s) {
            return s[0] == 9 && s[24 * 320 + 24] == 12 && s[5 * 320 + 100] == 0;
        }));
        // And put away again: the main screen is back.
        EXPECT_EQ(m.pixel(100, 5), 7);
        EXPECT_TRUE(m.pointerVisible());
    }
}

}  // namespace
}  // namespace bp::shell
