// Where the main screen sends mouse events and keys: hit tests strictly inside
// each widget, the pointer hidden over the pixel editor, the key table.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "doc/SpriteSet.h"
#include "input/Input.h"
#include "platform/KeyCodes.h"
#include "shell/KeyTable.h"
#include "shell/MainScreen.h"
#include "shell/MenuEntries.h"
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
using test::EditorRun;

// The main screen built, with the command loop's one step at hand: poll once
// and dispatch.
class Dispatching : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.copyDataFiles();
        ASSERT_TRUE(run.startUp());
        ASSERT_TRUE(buildMainScreen(run.state));
        input::mouse().show();
    }

    Command step() { return pollCommand(run.state); }
    // Run the steps the script holds so far.
    Command steps()
    {
        Command last = Command::None;
        while (machine.stepsLeft() > 0)
            if (const Command c = step(); c != Command::None)
                last = c;
        return last;
    }

    bp::test::TempFolder folder;
    HeadlessMachine machine;
    EditorRun run { machine };
};

struct HitCase {
    int x;
    int y;
    bool paints;       // a click there paints an editor cell
    int colourAfter;  // current colour after a click there (painting uses 5)
    bool pointerShown;
};

// 24 x 24 sprites: the editor holds (8, 23)-(152, 191), the picker
// (158, 158)-(318, 198); their outer rows and columns belong to nobody. The
// last is inside the sprite list, beside its thumbnails.
const HitCase kHitCases[] = {
    { 8, 100, false, 5, true },   { 9, 100, true, 5, false },   { 151, 100, true, 5, false },
    { 152, 100, false, 5, true }, { 80, 23, false, 5, true },   { 80, 24, true, 5, false },
    { 80, 190, true, 5, false },  { 80, 191, false, 5, true },  { 158, 170, false, 5, true },
    { 159, 170, false, 64, true }, { 317, 170, false, 95, true }, { 318, 170, false, 5, true },
    { 200, 158, false, 5, true }, { 200, 159, false, 8, true },  { 200, 198, false, 5, true },
    { 163, 100, false, 5, true },
};

TEST_F(Dispatching, WidgetsGetEventsOnlyStrictlyInsideTheirRectangles)
{
    for (const HitCase& c : kHitCases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        run.state.document->currentColour().set(5);
        run.state.document->fillSprite(0);
        machine.moveTo(c.x, c.y).idle();
        steps();
        EXPECT_EQ(machine.pointerVisible(), c.pointerShown);
        machine.press(1).idle().release(1).idle();
        steps();
        int painted = 0;
        for (int p = 0; p < 24 * 24; ++p)
            painted += run.state.document->sprites().frame(0)[p] != 0;
        EXPECT_EQ(painted, c.paints ? 1 : 0);
        EXPECT_EQ(run.state.document->currentColour().index(), c.colourAfter);
    }
}

TEST_F(Dispatching, PointerComesBackWhenAMenuOpensOverTheEditor)
{
    machine.moveTo(80, 100).idle();
    steps();
    EXPECT_FALSE(machine.pointerVisible());
    machine.key(key::AltF).idle();
    steps();
    EXPECT_EQ(run.state.menuBar->getOpenMenu(), 1);
    EXPECT_TRUE(machine.pointerVisible());
    machine.key(key::Esc).idle();
    steps();
    EXPECT_FALSE(machine.pointerVisible());
    machine.moveTo(80, 5).idle();  // over the bar
    steps();
    EXPECT_TRUE(machine.pointerVisible());
}

// Command codes are menu * 100 + item, by keys and by mouse.
// Every item of every menu, chosen by keys and by the mouse, gives its command.
TEST_F(Dispatching, MenuChoicesGiveTheirCommands)
{
    struct Case {
        int menu;
        int item;
        Command command;
    };
    const Case cases[] = {
        { 1, 1, Command::Open },           { 1, 2, Command::New },           { 1, 3, Command::Save },
        { 1, 4, Command::SaveAs },         { 1, 5, Command::OpenPalette },   { 1, 6, Command::SavePalette },
        { 1, 7, Command::SavePaletteAs },  { 1, 8, Command::Exit },          { 2, 1, Command::Copy },
        { 2, 2, Command::Clear },          { 2, 3, Command::ColourFill },    { 2, 4, Command::ScrollLeft },
        { 2, 5, Command::ScrollRight },    { 2, 6, Command::ScrollUp },      { 2, 7, Command::ScrollDown },
        { 2, 8, Command::FlipHorizontal }, { 2, 9, Command::FlipVertical },  { 2, 10, Command::Invert },
        { 3, 1, Command::EditColour },     { 4, 1, Command::QuickAnimate },  { 4, 2, Command::FullAnimate },
        { 5, 1, Command::GridOn },         { 5, 2, Command::GridOff },       { 5, 3, Command::View },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << c.menu << " item " << c.item);
        chooseByKeys(machine, c.menu, c.item);
        EXPECT_EQ(steps(), c.command);
        test::chooseByMouse(machine, c.menu, c.item);
        EXPECT_EQ(steps(), c.command);
    }
    // A press on a title and a release outside every item chooses nothing.
    machine.moveTo(9, 8).press(1).idle().moveTo(200, 150).idle().release(1).idle();
    EXPECT_EQ(steps(), Command::None);
    EXPECT_EQ(run.state.menuBar->getOpenMenu(), 0);
}

TEST_F(Dispatching, ArrowsGoToTheWidgetUnderThePointer)
{
    // Over neither the editor nor the picker: nothing moves.
    machine.moveTo(157, 100).idle().key(key::Right).idle();
    steps();
    EXPECT_EQ(run.state.document->currentColour().index(), 0);
    // Over the picker: its cursor moves and the colour under it is chosen.
    machine.moveTo(160, 160).idle().key(key::Right).idle();
    steps();
    EXPECT_EQ(run.state.document->currentColour().index(), 1);
    // Over the editor: Space paints the cell under the editor's cursor.
    machine.moveTo(9 + 6 * 2, 24 + 7 * 3).idle().key(key::Right).key(key::Space).idle();
    steps();
    EXPECT_EQ(run.state.document->sprites().frame(0)[3 * 24 + 3], 1);
}

TEST_F(Dispatching, PageKeysTurnTheListWhereverThePointerIs)
{
    sprite::SpriteList& list = *run.state.spriteList;
    machine.moveTo(80, 100).idle().key(key::PgDn);
    steps();
    EXPECT_EQ(list.getCurrentPage(), 1);
    EXPECT_EQ(run.state.document->currentSprite(), 9);
    EXPECT_EQ(run.state.editor->framePixels(), run.state.document->sprites().frame(9));
    machine.moveTo(200, 180).idle().key(key::PgDn);
    steps();
    EXPECT_EQ(list.getCurrentPage(), 2);
    machine.moveTo(0, 199).idle().key(key::PgUp);
    steps();
    EXPECT_EQ(list.getCurrentPage(), 1);
    // With a menu open the key belongs to the menu.
    machine.key(key::AltF).key(key::PgDn).key(key::Esc).idle();
    steps();
    EXPECT_EQ(list.getCurrentPage(), 1);
}

TEST_F(Dispatching, CtrlRReplacesTheColourUnderTheCursorWhereverThePointerIs)
{
    test::pickColour(machine, 7);
    test::paintCell(machine, 2, 2);
    test::pickColour(machine, 9);
    test::paintCell(machine, 0, 0);
    test::paintCell(machine, 5, 5);  // the editor's cursor stays here
    test::pickColour(machine, 20);
    machine.moveTo(250, 60).idle().key(key::CtrlR).idle();
    steps();
    const uint8_t* f = run.state.document->sprites().frame(0);
    EXPECT_EQ(f[0], 20);
    EXPECT_EQ(f[5 * 24 + 5], 20);
    EXPECT_EQ(f[2 * 24 + 2], 7);
    EXPECT_EQ(machine.pixel(169 + 2, 29 + 2), 20);  // the thumbnail follows
}

TEST_F(Dispatching, AltXIsExitAtOnceUnlessAMenuIsOpen)
{
    machine.moveTo(80, 100).idle().key(key::AltX);
    EXPECT_EQ(steps(), Command::Exit);
    machine.key(key::AltF).key(key::AltX).idle();
    EXPECT_EQ(steps(), Command::None);
    EXPECT_EQ(run.state.menuBar->getOpenMenu(), 1);
}

// Every key of the key table, with the pointer at its row's place, does
// what its row says and nothing another row does; the same key elsewhere
// does nothing. The menu items' keys give their commands.
struct TableKey {
    const KeyRow* row;
    uint16_t code;
};

std::vector<TableKey> tableKeys()
{
    std::vector<TableKey> keys;
    for (const KeyRow& row : keyRows())
        for (const uint16_t code : row.codes)
            if (code != 0)
                keys.push_back({ &row, code });
    return keys;
}

// What a key may change.
struct Seen {
    Command command { Command::None };
    int openMenu { 0 };
    int page { 0 };
    bool onionBefore { false };
    bool onionAfter { false };
    std::size_t undos { 0 };
    std::size_t redos { 0 };
    int colour { 0 };
    std::vector<uint8_t> frame;
    std::vector<uint8_t> screen;
};

class TableKeys : public Dispatching, public ::testing::WithParamInterface<TableKey> {
protected:
    // In sprite 0, cell (5, 5) under the editor's cursor in colour 9 and
    // (2, 2) in 7, and the current colour 5, which the picker's cursor (on
    // 20) does not show: two steps to undo.
    void prepare()
    {
        test::pickColour(machine, 7);
        test::paintCell(machine, 2, 2);
        test::pickColour(machine, 9);
        test::paintCell(machine, 5, 5);
        test::pickColour(machine, 20);
        stepsRecorded();
        run.state.document->currentColour().set(5);
    }

    Seen seen(Command command)
    {
        const doc::Document& document = *run.state.document;
        const uint8_t* frame = document.sprites().frame(0);
        return Seen { command,
                      run.state.menuBar->getOpenMenu(),
                      run.state.spriteList->getCurrentPage(),
                      run.state.editor->showsOnionSkin(sprite::OnionSkin::Previous),
                      run.state.editor->showsOnionSkin(sprite::OnionSkin::Next),
                      document.history().undoCount(),
                      document.history().redoCount(),
                      document.currentColour().index(),
                      std::vector<uint8_t>(frame, frame + 24 * 24),
                      std::vector<uint8_t>(machine.screen(), machine.screen() + 64000) };
    }

    Command stepsRecorded()
    {
        Command last = Command::None;
        while (machine.stepsLeft() > 0)
            if (const Command c = pollCommand(run.state); c != Command::None)
                last = c;
        return last;
    }

    // The pointer over the row's place: the editor's cell (9, 9), the
    // picker's colour 40, or between the widgets.
    void pointAt(KeyPlace place)
    {
        int x = 157, y = 100;
        if (place == KeyPlace::Editor)
            test::Geometry {}.cellCentre(9, 9, x, y);
        else if (place == KeyPlace::Picker)
            x = 158 + 5 * 8 + 2, y = 158 + 5 + 2;
        machine.moveTo(x, y).idle();
        stepsRecorded();
    }
};

TEST_P(TableKeys, DoesWhatItsRowSays)
{
    const KeyRow& row = *GetParam().row;
    prepare();
    // Something to redo, a page to go back to.
    if (row.action == KeyAction::Redo)
        machine.key(key::CtrlZ).idle();
    if (GetParam().code == key::PgUp)
        machine.key(key::PgDn).idle();
    pointAt(row.place);
    const Seen before = seen(Command::None);
    machine.key(GetParam().code).idle();
    const Seen after = seen(stepsRecorded());

    const bool onEditor = row.place == KeyPlace::Editor;
    const bool widgetChanged = after.colour != before.colour || after.frame != before.frame ||
                               (onEditor && after.screen != before.screen);
    EXPECT_EQ(after.openMenu != 0, row.action == KeyAction::OpenMenu);
    EXPECT_EQ(after.page != before.page, row.action == KeyAction::TurnPage);
    EXPECT_EQ(after.onionBefore, row.action == KeyAction::OnionBefore);
    EXPECT_EQ(after.onionAfter, row.action == KeyAction::OnionAfter);
    EXPECT_EQ(after.undos < before.undos, row.action == KeyAction::Undo);
    EXPECT_EQ(after.redos < before.redos, row.action == KeyAction::Redo);
    EXPECT_EQ(after.command == Command::Help, row.action == KeyAction::Help);
    EXPECT_EQ(after.command == Command::Animations, row.action == KeyAction::Animations);
    const bool edits = row.action == KeyAction::ReplaceColour || row.action == KeyAction::Fill ||
                       row.action == KeyAction::Undo || row.action == KeyAction::Redo;
    if (edits) {
        EXPECT_NE(after.frame, before.frame);
    }
    EXPECT_EQ(widgetChanged, edits || row.action == KeyAction::ToWidget);

    // Where no row of the key's place takes it, it does nothing.
    if (row.place != KeyPlace::Anywhere) {
        machine.key(key::Esc).idle();
        stepsRecorded();
        pointAt(KeyPlace::Anywhere);
        const Seen elsewhere = seen(Command::None);
        if (keyRowFor(GetParam().code, KeyPlace::Anywhere) == nullptr) {
            machine.key(GetParam().code).idle();
            const Seen then = seen(stepsRecorded());
            EXPECT_EQ(then.screen, elsewhere.screen);
            EXPECT_EQ(then.colour, elsewhere.colour);
            EXPECT_EQ(then.frame, elsewhere.frame);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(KeyTable, TableKeys, ::testing::ValuesIn(tableKeys()),
                         [](const ::testing::TestParamInfo<TableKey>& c) {
                             std::string name;
                             for (const char ch : c.param.row->keys)
                                 if (std::isalnum(static_cast<unsigned char>(ch)))
                                     name += ch;
                             return name + "_" + std::to_string(static_cast<int>(c.param.row->place)) + "_" +
                                    std::to_string(c.param.code);
                         });

TEST_F(Dispatching, MenuItemKeysGiveTheirCommandsWherever)
{
    int keyed = 0;
    for (const MenuEntry& entry : menuEntries()) {
        if (entry.key == 0)
            continue;
        ++keyed;
        SCOPED_TRACE(std::string(entry.keyName));
        for (const auto& [x, y] : { std::pair { 80, 100 }, std::pair { 200, 170 }, std::pair { 157, 100 } }) {
            machine.moveTo(x, y).idle().key(entry.key).idle();
            EXPECT_EQ(steps(), entry.command);
        }
    }
    EXPECT_GT(keyed, 0);
}

// A press that closes an open menu, and a drag that leaves one, are spent:
// holding the button over the pixel editor paints nothing, and nothing else
// under the pointer acts, until the button has been released.
struct SpentCase {
    const char* name;
    std::function<void(HeadlessMachine&, int, int)> script;
};

const SpentCase kSpentCases[] = {
    { "press outside a menu opened by key",
      [](HeadlessMachine& m, int x, int y) { m.key(key::AltF).idle().moveTo(x, y).press(1).idle(5); } },
    { "press outside a menu opened by mouse",
      [](HeadlessMachine& m, int x, int y) {
          m.moveTo(9, 8).press(1).release(1).idle().moveTo(x, y).press(1).idle(5);
      } },
    { "drag from a title through the menu onto the editor",
      [](HeadlessMachine& m, int x, int y) {
          m.moveTo(9, 8).press(1).idle().moveTo(20, 40).idle().moveTo(x, y).idle(5);
      } },
    { "drag that wanders over more cells",
      [](HeadlessMachine& m, int x, int y) {
          m.moveTo(9, 8).press(1).idle().moveTo(20, 40).moveTo(x, y).idle(2).moveTo(x + 12, y + 14).idle(3);
      } },
};

TEST_F(Dispatching, APressThatClosesAMenuIsSpentUntilReleased)
{
    for (const SpentCase& c : kSpentCases) {
        SCOPED_TRACE(c.name);
        run.state.document->currentColour().set(12);
        run.state.document->fillSprite(0);
        int x = 0, y = 0;
        test::Geometry {}.cellCentre(6, 14, x, y);  // below the File menu
        c.script(machine, x, y);
        steps();
        EXPECT_EQ(run.state.menuBar->getOpenMenu(), 0);
        machine.release(1).idle();
        EXPECT_EQ(steps(), Command::None);
        for (int p = 0; p < 24 * 24; ++p)
            ASSERT_EQ(run.state.document->sprites().frame(0)[p], 0) << "painted pixel " << p;
        // The next press is the user's own again.
        machine.moveTo(x, y).press(1).idle().release(1).idle();
        steps();
        EXPECT_EQ(run.state.document->sprites().frame(0)[14 * 24 + 6], 12);
    }
}

// A press of both buttons that closes a menu over the pixel editor: the
// right button's release picks no colour there, the left paints nothing.
TEST_F(Dispatching, APressOfBothButtonsThatClosesAMenuIsSpent)
{
    run.state.document->currentColour().set(12);
    run.state.document->fillSprite(0);
    int x = 0, y = 0;
    test::Geometry {}.cellCentre(6, 14, x, y);
    machine.key(key::AltF).idle().moveTo(x, y).press(3).idle(3).release(2).idle(2).release(1).idle();
    steps();
    EXPECT_EQ(run.state.menuBar->getOpenMenu(), 0);
    EXPECT_EQ(run.state.document->currentColour().index(), 12) << "a colour was picked";
    for (int p = 0; p < 24 * 24; ++p)
        ASSERT_EQ(run.state.document->sprites().frame(0)[p], 0) << "painted pixel " << p;
}

// A press closing the menu over the sprite list's page button does not turn
// the page when it is let go there.
TEST_F(Dispatching, ASpentPressLetGoOverThePageButtonTurnsNoPage)
{
    machine.key(key::AltF).idle().moveTo(306, 147).press(1).idle(3).release(1).idle();
    steps();
    EXPECT_EQ(run.state.menuBar->getOpenMenu(), 0);
    EXPECT_EQ(run.state.spriteList->getCurrentPage(), 0);
    // The same press and release with no menu open turns it.
    machine.press(1).idle(3).release(1).idle();
    steps();
    EXPECT_EQ(run.state.spriteList->getCurrentPage(), 1);
}

// Through the loop: Alt+X over the editor asks at once; with a menu open it
// does not (an Alt+N there would otherwise answer No and end the program).
TEST(AltX, EndsTheLoopOnlyWhenAnswered)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    HeadlessMachine machine;
    EditorRun run(machine);
    machine.moveTo(80, 100).idle();
    machine.key(key::AltF).key(key::AltX).key(key::AltN).key(key::Esc);
    machine.key(key::AltX).key(key::AltN);
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(machine.stepsLeft(), 0U);
    EXPECT_TRUE(run.toldUser("Save File?", 1));
}

}  // namespace
}  // namespace bp::shell
