// The main screen as the editor builds it, and the one way building fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "EditorHarness.h"
#include "doc/SpriteSet.h"
#include "files/PcxImage.h"
#include "platform/KeyCodes.h"
#include "sprite/PalettePicker.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"
#include "support/FileBytes.h"
#include "support/TestSupport.h"
#include "ui/MenuBar.h"
#include "ui/MenuTables.h"

namespace bp::shell {
namespace {

namespace key = platform::key;

using platform::HeadlessMachine;
using test::EditorRun;

struct Rect {
    int16_t x1, y1, x2, y2;
    bool operator==(const Rect&) const = default;
};

Rect rectOf(const ui::Region& r)
{
    const ui::Rect& got = r.getRect();
    return Rect { got.x1, got.y1, got.x2, got.y2 };
}

TEST(MainScreen, AfterStartUpMatchesTheLayout)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    HeadlessMachine machine;
    EditorRun run(machine);
    machine.idle(2);
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);
    bp::test::savePicture(machine, "shell_main_screen");

    EditorState& s = run.state;
    EXPECT_EQ(rectOf(*s.menuBar), (Rect { 0, 0, 319, 17 }));
    EXPECT_EQ(rectOf(*s.editor), (Rect { 8, 23, 152, 191 }));
    EXPECT_EQ(rectOf(*s.spriteList), (Rect { 160, 20, 314, 155 }));
    EXPECT_EQ(rectOf(*s.picker), (Rect { 158, 158, 318, 198 }));
    EXPECT_EQ(rectOf(*s.waitPanel), (Rect { 100, 95, 220, 111 }));
    EXPECT_FALSE(s.waitPanel->isVisible());
    EXPECT_TRUE(s.menuBar->isVisible());
    EXPECT_EQ(s.menuBar->getTitleCount(), 5);

    // Sprite 0 of 60 blank sprites of 24 x 24 in the editor; colour 0 current.
    EXPECT_EQ(s.document->spriteCount(), 60);
    EXPECT_EQ(s.document->sprites().frameCount(), 60);
    EXPECT_EQ(s.spriteList->getSpriteCount(), 60);
    EXPECT_EQ(s.document->currentSprite(), 0);
    EXPECT_EQ(s.editor->framePixels(), s.document->sprites().frame(0));
    EXPECT_EQ(s.document->currentColour().index(), 0);
    EXPECT_TRUE(s.document->fileName().empty());
    for (int16_t i = 0; i < 60; ++i)
        for (int p = 0; p < 24 * 24; ++p)
            ASSERT_EQ(s.document->sprites().frame(i)[p], 0) << "sprite " << i;

    // The picker's cell (k, j) shows colour j * 32 + k.
    for (int j = 0; j < 8; ++j)
        for (int k = 0; k < 32; ++k)
            ASSERT_EQ(machine.pixel(158 + 5 * k + 3, 158 + 5 * j + 3), j * 32 + k) << k << "," << j;

    // Uncovered screen stays 0.
    for (auto [x, y] : { std::pair { 2, 100 }, { 157, 100 }, { 317, 100 }, { 100, 197 }, { 4, 19 } })
        EXPECT_EQ(machine.pixel(x, y), 0) << x << "," << y;

    // The colour table holds DEFAULT.PAL (the file stores 4 times the values).
    const auto file = bp::test::readBytes("DEFAULT.PAL");
    ASSERT_GE(file.size(), 768U);
    const std::size_t at = file.size() - 768;
    for (int i = 0; i < 768; ++i)
        ASSERT_EQ(machine.colours()[static_cast<std::size_t>(i)], file[at + static_cast<std::size_t>(i)] >> 2) << i;
}

// The menus as the table makes them: item counts, and the widths the longest
// items give them (their trailing blanks count). The File menu is drawn with
// "Save As " and "Save Palette As " as they stand.
TEST(MainScreen, MenusHoldTheTableItems)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    HeadlessMachine machine;
    EditorRun run(machine);
    machine.key(key::AltF).idle();
    test::exitWithoutSaving(machine);
    // Alt+X goes to the open menu and is ignored; Esc closes it first.
    machine.key(key::Esc);
    test::exitWithoutSaving(machine);
    EXPECT_EQ(run.run(), 0);

    struct MenuShape {
        int items;
        int longest;  // characters, trailing blanks included
    };
    const MenuShape shapes[] = { { 8, 16 }, { 10, 16 }, { 1, 10 }, { 2, 14 }, { 3, 9 } };
    const ui::MenuBar& bar = *run.state.menuBar;
    for (int16_t n = 1; n <= 5; ++n) {
        const ui::PullDownMenu& menu = bar.getMenu(n);
        EXPECT_EQ(menu.getItemCount(), shapes[n - 1].items) << "menu " << n;
        EXPECT_EQ(rectOf(menu).x2 - rectOf(menu).x1, shapes[n - 1].longest * 8 + 4 + 3) << "menu " << n;
    }
    // Titles and items as the menus have always stood, blanks included.
    ASSERT_EQ(bar.getTitleCount(), static_cast<int16_t>(ui::test::kMenus.size()));
    for (int16_t n = 1; n <= bar.getTitleCount(); ++n) {
        const ui::Menu& expected = ui::test::kMenus[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(bar.getTitle(n), expected.title);
        const ui::PullDownMenu& menu = bar.getMenu(n);
        ASSERT_EQ(static_cast<std::size_t>(menu.getItemCount()), expected.items.size());
        for (int16_t i = 0; i < menu.getItemCount(); ++i)
            EXPECT_EQ(menu.getItem(i), expected.items[static_cast<std::size_t>(i)]) << "menu " << n;
    }
    // The File menu was on the screen down to (135, 105), its dark corner.
    EXPECT_TRUE(run.anyScreen([](const uint8_t* s) { return s[105 * 320 + 135] == 8 && s[106 * 320 + 136] == 0; }));
}

TEST(MainScreen, WithoutDefaultPaletteTellsAndFails)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    std::filesystem::remove("DEFAULT.PAL");
    HeadlessMachine machine;
    EditorRun run(machine);
    machine.idle(1).key(key::Enter);
    EXPECT_EQ(run.run(), 1);
    EXPECT_EQ(machine.stepsLeft(), 0U);
    EXPECT_TRUE(run.saveMessagePicture("Cannot find 'DEFAULT.PAL'", 4, "shell_no_default_palette"));
}

}  // namespace
}  // namespace bp::shell
