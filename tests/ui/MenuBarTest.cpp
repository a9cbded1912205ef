/*
 * Drives a menu bar and its pull-down menus with scripted keys and mouse steps, and checks the
 * chosen commands, the open menu, the highlight and the pixels. A script is queued on the headless
 * machine first; drive() then polls it to the end, passes on the events that concern the bar and
 * gathers the choices as numbers. The fixture keeps a copy of the screen with the bar shown and no
 * menu open, and tests compare with it once the menus are closed, so a pixel left behind by a menu
 * makes them fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gfx/Primitives.h"
#include "platform/KeyCodes.h"
#include "platform/UsKeyboard.h"
#include "ui/MenuBar.h"
#include "ui/PullDownMenu.h"
#include "MenuTables.h"
#include "UiFixture.h"

namespace bp::ui::test {
namespace {

namespace key = platform::key;

class MenuBarTest : public UiTest {
protected:
    MenuBarTest()
    {
        // The bar is shown while the pointer is out of the way, as at start-up.
        bar.show();
        // This has to follow bar.show(): the watched machine counts screen changes made while the
        // pointer is visible, and the base fixture fails the test if it finds one.
        showPointer();
        before = copyScreen();
    }

    // Route events as the command loop does and collect the command codes.
    std::vector<int> drive()
    {
        std::vector<int> commands;
        pump([&](const input::Event& e) {
            const int16_t x = e.x();
            const int16_t y = e.y();
            const uint16_t code = e.keyCode();
            // The outermost pixels do not count as the bar: x runs from 1 to 318 and y from 1 to
            // 16.
            bool overBar = x > 0 && x < 319 && y > 0 && y < 17;
            bool menuKey = code == key::AltF || code == key::AltB || code == key::AltC || code == key::AltA
                || code == key::AltM;
            // With no menu open, only the five Alt keys and mouse events over the bar get through.
            // Once a menu is open everything does, so the bar also sees presses elsewhere, Esc and
            // the arrow keys.
            bool wanted = e.isKey() ? (bar.getOpenMenu() != 0 || menuKey) : (overBar || bar.getOpenMenu() != 0);
            if (!wanted)
                return;
            const EventResult result = bar.handleEvent(e);
            // A result ends the event handling exactly when it names a menu.
            EXPECT_EQ(result.ends(), result.menu() != 0);
            // Both numbers count from 1, so the third item of the first menu becomes 103. A result
            // of 0 and 0 means nothing was chosen and is not recorded.
            if (result.menu() != 0 || result.item() != 0)
                commands.push_back(result.menu() * 100 + result.item());
        });
        return commands;
    }

    // The base class has already set screen and font when this member is built, and they outlive
    // it. The colours are face 7, light edge 15 and dark edge 8; the border is 2 pixels wide and
    // the text has colour 1.
    MenuBar bar {ui::Rect { 0, 0, 319, 17 }, ui::Colours { 7, 15, 8 }, 2, kMenus, ui::DrawContext { screen, &font }, 1};
    // The screen with the bar drawn and all menus closed; closing a menu must lead back to exactly
    // this.
    Screen before {};
};

TEST_F(MenuBarTest, TitlesAndMenusStandWhereTheLayoutSays)
{
    ASSERT_EQ(bar.getTitleCount(), 5);
    // Each title starts one blank character after the one before it, at 8 pixels a character:
    // "File" at 5 gives 5 + (4 + 1) * 8 = 45, and "Bit-Map" gives 45 + (7 + 1) * 8 = 109. Each
    // menu's left edge lies 5 pixels left of its title text.
    const int16_t textX[] { 5, 45, 109, 165, 245 };
    const int16_t lengths[] { 4, 7, 6, 9, 4 };
    const int16_t menuX[] { 0, 40, 104, 160, 240 };
    for (int16_t n = 1; n <= 5; ++n) {
        const Rect& r = bar.titleRect(n);
        EXPECT_EQ(r.x1, textX[n - 1] - 1);
        EXPECT_EQ(r.y1, 4);
        EXPECT_EQ(r.x2, textX[n - 1] - 1 + lengths[n - 1] * 8);
        EXPECT_EQ(r.y2, 12);
        auto [x1, y1, x2, y2] = bar.getMenu(n).getRect();
        EXPECT_EQ(x1, menuX[n - 1]);
        EXPECT_EQ(y1, 18);
    }
    // The bar drawn by hand: face, raised border of two rings, titles at y = 5.
    Screen expected(64000, 0);
    std::copy(before.begin(), before.end(), expected.begin());
    gfx::fillRect(0, 0, 319, 17, 7, expected.data());
    // The light top line runs the full width of its ring and the dark right line starts one row
    // lower, so the top right corner is light. The bottom line is drawn last and makes the bottom
    // left corner dark.
    for (int16_t k = 0; k < 2; ++k) {
        gfx::drawHLine(k, k, 319 - k, 15, expected.data());
        gfx::drawVLine(k, k, 16 - k, 15, expected.data());
        gfx::drawVLine(319 - k, k + 1, 17 - k, 8, expected.data());
        gfx::drawHLine(k, 17 - k, 319 - k, 8, expected.data());
    }
    for (int16_t n = 0; n < 5; ++n)
        gfx::drawText(font, textX[n], 5, 1, kMenus[static_cast<std::size_t>(n)].title.c_str(), expected.data());
    EXPECT_EQ(copyScreen(), expected);
}

TEST_F(MenuBarTest, FileMenuLayout)
{
    const PullDownMenu& file = bar.getMenu(1);
    ASSERT_EQ(file.getItemCount(), 8);
    auto [x1, y1, x2, y2] = file.getRect();
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 18);
    // The widest item, "Save Palette As " with its final blank, has 16 characters: 16 * 8 + 7 =
    // 135.
    EXPECT_EQ(x2, 135);
    // Eight rows of 10 pixels start 4 below the top edge, at 22, and end at 101; 4 more pixels
    // below them give 105.
    EXPECT_EQ(y2, 105);
    for (int16_t i = 0; i < 8; ++i) {
        const Rect item = file.itemRect(i);
        EXPECT_EQ(item.x1, 2);
        EXPECT_EQ(item.y1, 22 + 10 * i);
        EXPECT_EQ(item.x2, 133);
        EXPECT_EQ(item.y2, 31 + 10 * i);
    }
    EXPECT_EQ(bar.getMenu(3).getItemCount(), 1);
    // getItem() counts from 0, while the item numbers in commands count from 1.
    EXPECT_EQ(bar.getMenu(1).getItem(3), "Save As ");
}

TEST_F(MenuBarTest, OpenMenuShowsItsItemsWithTheFirstHighlighted)
{
    machine.key(key::AltF);
    drive();
    ASSERT_EQ(bar.getOpenMenu(), 1);
    picture("ui_menu_file_open");
    // Title and first item inverted (7 becomes 249), their text in colour 1.
    EXPECT_EQ(at(4, 4), 249);
    EXPECT_EQ(at(3, 4), 7);
    EXPECT_EQ(at(2, 22), 249);
    EXPECT_EQ(at(133, 31), 249);
    EXPECT_EQ(at(2, 32), 7);   // item 1: plain face
    EXPECT_EQ(at(0, 18), 15);  // the menu's raised border
    EXPECT_EQ(at(135, 105), 8);
    // Every item's text stands at (5, 23 + 10i) in colour 1.
    Screen expected = copyScreen();
    for (int16_t i = 0; i < 8; ++i)
        gfx::drawText(font, 5, static_cast<int16_t>(23 + 10 * i), 1, bar.getMenu(1).getItem(i).c_str(), expected.data());
    EXPECT_EQ(copyScreen(), expected);
    bar.closeMenu();
    // Equality with the first copy also shows that the title is no longer inverted.
    EXPECT_EQ(copyScreen(), before);
}

// One scripted run and the state it must end in. The commands use the numbering of drive(),
// openMenu is 0 when no menu may stay open, and highlighted counts from 0; it is not looked at
// when openMenu is 0.
struct MenuCase {
    std::string name;
    std::function<void(platform::HeadlessMachine&)> script;
    std::vector<int> commands;
    int16_t openMenu;
    int16_t highlighted;  // of the open menu
};

// Hold the left button down on (x, y).
void pressAt(platform::HeadlessMachine& m, int x, int y) { m.moveTo(x, y).press(); }

// The points follow from the layout. In the File menu item i covers rows 22 + 10i to 31 + 10i, so
// a release at y = 45 falls in rows 42 to 51, which is i = 2 and command 103. In the Animation
// menu y = 33 is i = 1, command 402. x = 1 is on the border, because items start at x = 2, and x =
// 300 is past the last title, which ends at 276.
const MenuCase kMenuCases[] {
    { "ClickOnTitleLeavesTheMenuOpen", [](auto& m) { m.click(50, 8); }, {}, 2, 0 },
    { "DragToAnItemAndRelease", [](auto& m) { pressAt(m, 10, 8); m.moveTo(10, 30).moveTo(10, 45).release(); },
      { 103 }, 0, 0 },
    { "DragAlongTheBarSwitchesMenus",
      [](auto& m) { pressAt(m, 10, 8); m.moveTo(50, 8).moveTo(120, 8).release(); }, {}, 3, 0 },
    { "ReleaseOnTheMenuBorderChoosesNothing",
      [](auto& m) { pressAt(m, 10, 8); m.moveTo(10, 35).moveTo(1, 35).release(); }, {}, 0, 0 },
    { "DragOffTheMenuCloses", [](auto& m) { pressAt(m, 10, 8); m.moveTo(10, 35).moveTo(200, 150); }, {}, 0, 0 },
    { "PressOutsideCloses", [](auto& m) { m.key(key::AltF); pressAt(m, 200, 150); m.release(); }, {}, 0, 0 },
    { "RightButtonCloses", [](auto& m) { m.key(key::AltB).moveTo(60, 40).press(2).release(2); }, {}, 0, 0 },
    { "PressBesideTheTitlesOpensNothing", [](auto& m) { m.click(300, 8); }, {}, 0, 0 },
    { "MovingWithoutAButtonDoesNotHighlight", [](auto& m) { m.key(key::AltF).moveTo(10, 45).moveTo(10, 75); }, {},
      1, 0 },
    { "EnterChoosesTheHighlightedItem", [](auto& m) { m.key(key::AltB).key(key::Down).key(key::Down).key(key::Enter); },
      { 203 }, 0, 0 },
    { "MiscThirdItem", [](auto& m) { m.key(key::AltM).key(key::Down).key(key::Down).key(key::Enter); }, { 503 }, 0,
      0 },
    { "UpOnTheFirstItemWraps", [](auto& m) { m.key(key::AltF).key(key::Up); }, {}, 1, 7 },
    { "DownOnTheLastItemWraps", [](auto& m) { m.key(key::AltF).key(key::Up).key(key::Down); }, {}, 1, 0 },
    { "RightFromTheLastMenuOpensTheFirst", [](auto& m) { m.key(key::AltM).key(key::Right); }, {}, 1, 0 },
    { "TabMovesRight", [](auto& m) { m.key(key::AltB).key(key::Down).key(key::Tab); }, {}, 3, 0 },
    { "LeftFromTheFirstMenuOpensTheLast", [](auto& m) { m.key(key::AltF).key(key::Left); }, {}, 5, 0 },
    { "AltKeySwitchesMenus", [](auto& m) { m.key(key::AltF).key(key::Down).key(key::AltC); }, {}, 3, 0 },
    { "AltKeyReopensTheSameMenu", [](auto& m) { m.key(key::AltF).key(key::Down).key(key::AltF); }, {}, 1, 0 },
    { "PressOnTheOpenTitleChangesNothing", [](auto& m) { m.key(key::AltF).key(key::Down).click(10, 8); }, {}, 1, 1 },
    { "EscCloses", [](auto& m) { m.key(key::AltA).key(key::Esc); }, {}, 0, 0 },
    { "OtherKeysDoNothing", [](auto& m) { m.key(key::AltA).key(platform::usKeyCode('a')).key(key::AltX); }, {}, 4, 0 },
    { "ReleaseAfterDraggingOverItemsChoosesTheLast",
      [](auto& m) { pressAt(m, 170, 8); m.moveTo(170, 25).moveTo(170, 33).release(); }, { 402 }, 0, 0 },
    // A right-button release closes the menu even in a poll that also
    // carries a left-button event; beside the titles the left event ends it.
    { "RightReleaseWithLeftHeldOnATitleCloses", [](auto& m) { m.moveTo(10, 8).press(3).release(2); },
      {}, 0, 0 },
    { "RightReleaseWithLeftHeldInTheMenuChoosesNothing",
      [](auto& m) { pressAt(m, 10, 8); m.moveTo(10, 35).press(2).release(2).moveTo(10, 45).release(1); }, {}, 0,
      0 },
    { "RightReleaseWithLeftHeldBesideTheTitlesKeepsTheMenu",
      [](auto& m) { m.key(key::AltB).moveTo(300, 8).press(3).release(2).release(1); }, {}, 2, 0 },
    { "ReopenedMenuHighlightsItsFirstItem",
      [](auto& m) { m.key(key::AltF).key(key::Down).key(key::Down).key(key::Esc).key(key::AltF); }, {}, 1, 0 },
};

class MenuStates : public MenuBarTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuStates, EventsGiveTheExpectedStateAndScreen)
{
    const MenuCase& c = GetParam();
    c.script(machine);
    std::vector<int> commands = drive();
    // The whole list is compared, so a command given twice or too early fails as well.
    EXPECT_EQ(commands, c.commands);
    EXPECT_EQ(bar.getOpenMenu(), c.openMenu);
    if (c.openMenu != 0) {
        EXPECT_EQ(bar.getMenu(c.openMenu).getHighlighted(), c.highlighted);
        EXPECT_TRUE(bar.getMenu(c.openMenu).isVisible());
        // Exactly one title is shown inverted: the open one.
        for (int16_t n = 1; n <= 5; ++n)
            EXPECT_EQ(at(bar.titleRect(n).x1, bar.titleRect(n).y1), n == c.openMenu ? 249 : 7) << n;
        // And exactly one item.
        const PullDownMenu& open = bar.getMenu(c.openMenu);
        for (int16_t i = 0; i < open.getItemCount(); ++i)
            EXPECT_EQ(at(open.itemRect(i).x1, open.itemRect(i).y1), i == c.highlighted ? 249 : 7) << i;
    }
    // With openMenu 0 no number matches, so all five menus must be hidden.
    for (int16_t n = 1; n <= 5; ++n)
        EXPECT_EQ(bar.getMenu(n).isVisible(), n == c.openMenu) << n;
    // This also runs when no menu is open, and then it must change nothing.
    bar.closeMenu();
    EXPECT_EQ(copyScreen(), before) << "the screen under the menus was not put back";
}

// The name function lets a failure show the case's own name instead of an index; googletest needs
// these names to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Cases, MenuStates, ::testing::ValuesIn(kMenuCases),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

TEST_F(MenuBarTest, LongSequenceOfOpeningAndSwitchingPutsTheScreenBack)
{
    // The keys leave menu 3 open. The drag then starts on the File title, goes through all the
    // titles and into the items of menu 5, and returns to title 4. Its release at y = 30 is in the
    // first row, 22 to 31, so it gives 401. The last keys open menu 5, go to 4, back to 5, and
    // close it.
    machine.key(key::AltF).key(key::Down).key(key::Right).key(key::Right).key(key::Up);
    pressAt(machine, 10, 8);
    machine.moveTo(50, 8).moveTo(120, 8).moveTo(170, 8).moveTo(250, 8).moveTo(250, 30).moveTo(250, 40);
    machine.moveTo(170, 8).moveTo(170, 30).release();
    machine.key(key::AltM).key(key::Left).key(key::Tab).key(key::Esc);
    std::vector<int> commands = drive();
    EXPECT_EQ(commands, std::vector<int> { 401 });
    EXPECT_EQ(bar.getOpenMenu(), 0);
    EXPECT_EQ(copyScreen(), before);
    EXPECT_TRUE(machine.pointerVisible());
}

TEST_F(MenuBarTest, DestroyingTheBarClosesItsMenu)
{
    Screen background = copyScreen();
    {
        MenuBar other(ui::Rect { 0, 40, 319, 57 }, ui::Colours { 7, 15, 8 }, 2, kMenus, ui::DrawContext { screen, &font }, 1);
        // The pointer is suspended while the second bar is drawn, so the watched machine does not
        // count the drawing as a fault.
        input::mouse().suspend();
        other.show();
        input::mouse().resume();
        watched.accept();
        machine.key(key::AltB);
        // Events go straight to the second bar, without the filter of drive(), which serves only
        // the fixture's own bar.
        pump([&](const input::Event& e) { other.handleEvent(e); });
        // The menu must still be open here, since closing it is left to the destructor at the end
        // of this block.
        ASSERT_EQ(other.getOpenMenu(), 2);
    }
    // The menu's pixels were put back and the bar itself left black.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(at(x, y), y >= 40 && y <= 57 ? 0 : background[static_cast<std::size_t>(y * 320 + x)])
                << x << "," << y;
}

}  // namespace
}  // namespace bp::ui::test
