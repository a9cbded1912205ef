// The editor's tools used together as one session would: selections, mirror
// drawing, the onion skin, shapes, the live preview and colour cycling at
// once, through the real command loop. After every step the sprite list
// shows each sprite (the preview's place its frame), and the editor's cells
// show the current sprite.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "SetState.h"
#include "doc/Document.h"
#include "files/PcxImage.h"
#include "files/SheetSettings.h"
#include "gfx/ColourCycles.h"
#include "platform/KeyCodes.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

namespace key = platform::key;
using platform::HeadlessMachine;
using test::EditorRun;
using test::ScreenMarks;

// Twelve sprites make more than one page of the list: sprites 0 to 8 fill the nine places of the
// first, and 9 to 11 stand on the second with six places empty.
constexpr int kCount = 12;

// Sprite i (24 x 24, thirteen to a row of the sheet): colour 0 but for a
// diagonal of colour 40 + i and a block of colour 60 + i at (4 + i % 5, 14).
void writeSheet()
{
    files::PcxImage sheet;
    ASSERT_EQ(sheet.makeBlank(), files::PcxResult::Ok);
    for (int i = 0; i < kCount; ++i) {
        // Thirteen sprites of 24 pixels take 312 of the sheet's 320 columns. With kCount at 12 the
        // second row is not reached; the last sprite starts at column 264.
        const int left = i % 13 * 24;
        const int top = i / 13 * 24;
        for (int d = 0; d < 24; ++d)
            sheet.pixels()[(top + d) * 320 + left + d] = static_cast<uint8_t>(40 + i);
        // The block is five cells wide and four high, and moves right with i: columns 4 to 8 for
        // sprite 0, 8 to 12 for sprite 4. It stays clear of the diagonal, which is at columns 14
        // to 17 in these rows. Sprite 0's block is what the selections from (3, 13) to (10, 18)
        // pick up.
        for (int y = 14; y < 18; ++y)
            for (int x = 4 + i % 5; x < 9 + i % 5; ++x)
                sheet.pixels()[(top + y) * 320 + left + x] = static_cast<uint8_t>(60 + i);
    }
    ASSERT_EQ(sheet.save("HERO.PCX"), files::PcxResult::Ok);
    // The cycle range 40 to 51 holds exactly the diagonals' colours, 40 + i for i up to 11. The
    // blocks, from 60 up, stay outside it.
    ASSERT_TRUE(files::writeSheetSettings("HERO.PCX", files::SheetSettings { 24, 24, kCount, {}, {}, {}, { gfx::CycleRange { 40, 51 } } }));
}

// Scripts a whole drag with the first button, from press to release. It passes through a cell
// halfway, rounded down: from (3, 13) to (10, 18) it goes by way of (6, 15). Tests that need the
// button still down script the press themselves or use shapeDrag.
void drag(HeadlessMachine& m, doc::Cell from, doc::Cell to)
{
    test::moveToCell(m, from.k, from.j);
    m.press(1).idle();
    test::moveToCell(m, (from.k + to.k) / 2, (from.j + to.j) / 2);
    test::moveToCell(m, to.k, to.j);
    m.release(1).idle();
}

// What is wrong on the screen now, as text; empty when each place of the
// list's page shows its sprite and each cell of the editor the current one.
std::string screenFaults(const HeadlessMachine& m, const EditorState& s)
{
    std::string faults;
    const doc::Document& d = *s.document;
    const sprite::SpriteList& list = *s.spriteList;
    const int current = d.currentSprite();
    // The first sprite of the page that holds the current one: 2 gives 0, 11 gives 9. The loop
    // also stops at the sprite count, so the places left empty on the last page are not looked at.
    const int first = current / 9 * 9;
    for (int p = 0; p < 9 && first + p < d.spriteCount(); ++p) {
        const int i = first + p;
        // While there is a preview frame, the current sprite's place is expected to show that
        // frame and not the sprite itself. The other places show their own sprites.
        const int shown = list.previewFrame() && i == current ? *list.previewFrame() : i;
        const uint8_t* frame = d.sprites().frame(static_cast<int16_t>(shown));
        // The places lie three to a row, 43 pixels apart both ways, with the first picture at
        // (171, 31). Place 4 is thus at (214, 74). Sprites are compared pixel for pixel, at their
        // own size.
        const int x0 = 171 + 43 * (p % 3);
        const int y0 = 31 + 43 * (p / 3);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if (m.pixel(x0 + x, y0 + y) != frame[y * 24 + x]) {
                    faults += "place " + std::to_string(p) + " (sprite " + std::to_string(i + 1) + ") pixel " +
                              std::to_string(x) + "," + std::to_string(y) + " shows " +
                              std::to_string(m.pixel(x0 + x, y0 + y)) + " not " + std::to_string(frame[y * 24 + x]) +
                              "; ";
                    // Ends both loops, so a wrong place is told once, by its first wrong pixel,
                    // and not up to 576 times.
                    x = y = 24;
                }
    }
    const test::Geometry g;
    for (int j = 0; j < 24; ++j)
        for (int k = 0; k < 24; ++k) {
            int x = 0, y = 0;
            g.cellCentre(k, j, x, y);
            // The expected colour is asked of the editor for this very pixel, not read from the
            // sprite, so that the mirror, selection or onion skin can have their say in it. Only
            // the centre of each cell is compared; the lines between cells are not checked here.
            const uint8_t want = s.editor->faceColour(static_cast<int16_t>(k), static_cast<int16_t>(j),
                                                       static_cast<int16_t>(x), static_cast<int16_t>(y));
            if (m.pixel(x, y) != want)
                faults += "cell " + std::to_string(k) + "," + std::to_string(j) + " shows " +
                          std::to_string(m.pixel(x, y)) + " not " + std::to_string(want) + "; ";
        }
    return faults;
}

// The parameter says whether the grid lines stay on. Only TEST_P bodies may ask for it: the TEST_F
// tests below share this fixture and have no parameter, so SetUp and check must not call GetParam.
class ToolsTogether : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        folder.copyDataFiles();
        writeSheet();
    }
    // After the steps so far: the screen checked, named `what` when wrong.
    void check(const std::string& what)
    {
        // Nothing is compared at the call: the lambda runs later, when the script being played has
        // come this far. It therefore keeps its own copy of `what`, and reads the machine and the
        // editor's state as they are then.
        marks.at([this, what] {
            const std::string faults = screenFaults(machine, run.state);
            if (!faults.empty())
                failures.push_back(what + ": " + faults);
        });
    }
    bp::test::TempFolder folder;
    // The machine must be declared before run and marks, which are built on it; it is then also
    // destroyed after them.
    HeadlessMachine machine;
    EditorRun run { machine };
    ScreenMarks marks { machine };
    std::vector<std::string> failures;
};

// The whole session is scripted first and only played by run.run() near the end. Each check thus
// belongs to the place in the script where it is written, and moving one changes which state it
// looks at.
TEST_P(ToolsTogether, PreviewSelectionMirrorAndOnionSkin)
{
    test::openNamed(machine, "HERO.PCX");
    // The lines are on at the start, so only the case without them has to use the menu.
    if (!GetParam())
        test::chooseByKeys(machine, 5, 2);
    machine.key(key::LowerK).idle();
    test::quickAnimate(machine, "1-4");
    check("open");
    machine.key(key::LowerP).idle();
    check("preview on");
    machine.key(key::LowerO).idle();
    machine.key(key::UpperO).idle();
    check("onion on");
    machine.key(key::LowerM).idle();
    check("mirror");
    machine.key(key::LowerS).idle();
    // The selection takes in columns 3 to 10 and rows 13 to 18, and so all of sprite 1's block at
    // columns 4 to 8, rows 14 to 17.
    drag(machine, { 3, 13 }, { 10, 18 });
    check("selected");
    // Pressed at (5, 15), inside the selection, the drag moves it instead of starting another. The
    // way is seven cells right and nine up, which brings the block to columns 11 to 15, rows 5 to
    // 8.
    drag(machine, { 5, 15 }, { 12, 6 });
    check("moved");
    machine.rest();
    check("rest");
    machine.key(key::CtrlC).idle();
    test::clickThumbnail(machine, 2);
    check("sprite 3");
    test::moveToCell(machine, 1, 1);
    machine.key(key::CtrlV).idle();
    check("pasted");
    drag(machine, { 2, 2 }, { 14, 16 });
    check("paste moved");
    machine.key(key::LowerH).idle();
    check("flipped");
    machine.rest();
    machine.key(key::CtrlZ).idle();
    check("undo");
    machine.key(key::CtrlY).idle();
    check("redo");
    // The second page has only three sprites, so from here to PgUp the check covers a page that is
    // partly empty.
    machine.key(key::PgDn).idle();
    check("page down");
    machine.key(key::CtrlV).idle();
    machine.rest();
    check("pasted on page 2");
    machine.key(key::PgUp).idle();
    check("page up");
    machine.key(key::LowerR).idle();
    drag(machine, { 2, 3 }, { 9, 9 });
    check("rectangle");
    machine.key(key::UpperE).idle();
    drag(machine, { 12, 2 }, { 20, 8 });
    check("ellipse");
    test::quickAnimate(machine, "2,3");
    check("quick animate");
    machine.rest();
    machine.key(key::Delete).idle();
    machine.key(key::UpperP).idle();
    check("preview off");
    machine.key(key::CtrlZ).idle().key(key::CtrlZ).idle().key(key::CtrlZ).idle();
    check("undone thrice");
    machine.key(key::F1).idle().key(key::PgDn).idle().key(key::Esc).idle();
    check("help");
    machine.key(key::LowerP).idle();
    machine.key(key::UpperK).idle().key(key::Esc).idle();
    check("cycles form");
    machine.rest();
    machine.key(key::LowerK).idle();
    check("cycling off");
    test::chooseByKeys(machine, 5, 3);
    machine.key(key::Esc).idle();
    check("view");
    machine.key(key::LowerP).idle();
    check("preview off again");
    test::exitWithoutSaving(machine);
    // Comes after the last check and before the run, as the marks are looked at while the script
    // plays.
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);
    // Reported after the run, so that one wrong step does not hide what the later ones showed.
    for (const std::string& f : failures)
        ADD_FAILURE() << f;
}

// A program that dies while a drag still holds its button: the next start
// recovers the set as the drag had left it.
struct DyingDrag {
    const char* name;
    // Scripts what comes between the painting and the drag that is cut off: the tool, and for a
    // move or a paste the selection that the drag takes hold of.
    std::function<void(HeadlessMachine&)> before;
};

class DiesInADrag : public ::testing::TestWithParam<DyingDrag> {};

TEST_P(DiesInADrag, TheRecoveryHasTheDragAsFarAsItWent)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    test::SetState died;
    {
        // The first machine and its editor live only in this block, so they are gone before the
        // second start looks for something to recover.
        HeadlessMachine m;
        EditorRun dying(m);
        dying.keepJournal = true;
        test::pickColour(m, 9);
        // Paints seven cells in a zigzag: (2, 5), (3, 3), (4, 4), (5, 5), (6, 3), (7, 4) and (8,
        // 5). The drag below starts on one of them, (4, 4), and some lie in the selection from (2,
        // 2) to (6, 6), so moving it changes the picture.
        for (int k = 2; k < 9; ++k)
            test::paintCell(m, k, 3 + k % 3);
        GetParam().before(m);
        test::moveToCell(m, 4, 4);
        // There is no release for this press anywhere in the script: the button is still down when
        // the steps run out.
        m.press(1).idle();
        test::moveToCell(m, 7, 9);
        m.idle().rest().rest();
        test::moveToCell(m, 9, 12);
        m.idle().rest().rest();
        // Running out of steps is how the program dies here. The exception leaves run() without
        // the editor's normal way out, such as a question about saving.
        EXPECT_THROW(dying.run(), platform::ScriptExhausted);
        // Must be read before the block ends, as the document belongs to the editor that is about
        // to be destroyed.
        died = test::SetState::of(*dying.state.document);
    }
    HeadlessMachine m;
    EditorRun run(m);
    test::SetState recovered;
    // Scripted ahead of everything else because the question about recovery comes first. The mark
    // after it then sees the recovered set before the exit.
    m.key(key::Enter).idle();  // Yes
    ScreenMarks marks(m);
    marks.at([&] { recovered = test::SetState::of(*run.state.document); });
    test::exitWithoutSaving(m);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);
    EXPECT_TRUE(run.toldUser("Recover unsaved work? (unnamed)", 1));
    // Only the sprites are compared; the rest of the set's state is not part of this test.
    EXPECT_EQ(recovered.sprites, died.sprites);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DiesInADrag,
    ::testing::Values(
        DyingDrag { "move", [](HeadlessMachine& m) {
                       m.key(key::LowerS).idle();
                       drag(m, { 2, 2 }, { 6, 6 });
                   } },
        DyingDrag { "mirrored", [](HeadlessMachine& m) { m.key(key::LowerM).idle().key(key::LowerM).idle(); } },
        DyingDrag { "paste", [](HeadlessMachine& m) {
                       m.key(key::LowerS).idle();
                       drag(m, { 2, 2 }, { 6, 6 });
                       m.key(key::CtrlC).idle().key(key::PgDn).idle();
                       test::moveToCell(m, 3, 3);
                       m.key(key::CtrlV).idle();
                   } },
        DyingDrag { "rectangle", [](HeadlessMachine& m) { m.key(key::LowerM).idle().key(key::LowerR).idle(); } }),
    [](const auto& each) { return std::string(each.param.name); });

// What lies over the cells (a selection's frame, a shape's preview during
// its drag, the cell cursor, the mirror's axes) stays there when the onion
// skin is switched on and off: the editor shows the neighbour's cell and
// nothing else changes.
struct OverTheCells {
    const char* name;
    bool gridLines;
    // Sprite 1 is current; it ends with whatever lies over the cells.
    std::function<void(HeadlessMachine&)> act;
};

// GoogleTest finds this by the argument's namespace and prints the case's name in its messages.
// Without it the struct would be shown as raw bytes.
void PrintTo(const OverTheCells& c, std::ostream* out) { *out << c.name; }

// GoogleTest takes the result as part of the test's name, so a case's name must be unique in its
// suite and made of letters and digits only.
std::string caseName(const ::testing::TestParamInfo<OverTheCells>& each) { return each.param.name; }

// The shape of `toolKey` (mirrored left-right first with `mirror`) pressed
// at `from` and dragged to `to`, its button still down.
void shapeDrag(HeadlessMachine& m, uint16_t toolKey, bool mirror, doc::Cell from, doc::Cell to)
{
    // Mirroring is switched on before the tool is chosen, so it is already in force when the shape
    // is started.
    if (mirror)
        m.key(key::LowerM).idle();
    m.key(toolKey).idle();
    test::moveToCell(m, from.k, from.j);
    m.press(1).idle();
    // The drag is left open on purpose: the shape's preview must still lie over the cells when the
    // screens are taken. screensAround releases the button afterwards.
    test::moveToCell(m, to.k, to.j);
}

class OnionKeys : public ::testing::TestWithParam<OverTheCells> {};

// The editor's screen after the case's steps, after `first` and after
// `second`; sprite 2 holds one cell at (20, 20), away from the rest.
struct EditorScreens {
    // Whole screens of 320 x 200 bytes. One stays empty if its mark was not reached, which is why
    // the tests check the sizes before they index.
    std::vector<uint8_t> before, between, after;
};

EditorScreens screensAround(const OverTheCells& c, uint16_t first, uint16_t second)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    HeadlessMachine m;
    EditorRun run(m);
    ScreenMarks marks(m);
    test::clickThumbnail(m, 1);
    test::pickColour(m, 12);
    // Sprite 2 is given its cell before sprite 1 becomes current again. It is the only thing the
    // onion skin has to show from the neighbour.
    test::paintCell(m, 20, 20);
    test::clickThumbnail(m, 0);
    if (!c.gridLines)
        test::chooseByKeys(m, 5, 2);
    test::pickColour(m, 9);
    // The last finished edit before the case's own steps, and so the one that Ctrl+Z takes back in
    // UndoKeys. A shape whose button is still down comes after it but is not finished.
    test::paintCell(m, 3, 3);
    c.act(m);
    m.idle();
    EditorScreens screens;
    marks.at([&] { screens.before.assign(m.screen(), m.screen() + 64000); });
    m.key(first).idle(2);
    marks.at([&] { screens.between.assign(m.screen(), m.screen() + 64000); });
    m.key(second).idle(2);
    marks.at([&] { screens.after.assign(m.screen(), m.screen() + 64000); });
    // Released only after the third screen, since the release would finish the shape and take its
    // preview away. It is scripted for the cases that hold no button too.
    m.release(1).idle();
    test::exitWithoutSaving(m);
    marks.watch(run);
    // An ASSERT is not possible here, as it returns without a value and this function has one to
    // return. If the run fails, the screens still go back to the caller.
    EXPECT_EQ(run.run(), 0);
    return screens;
}

// The editor's rectangle of `screen` equals `expected`'s.
void expectSameEditor(const std::vector<uint8_t>& screen, const std::vector<uint8_t>& expected, const char* what)
{
    ASSERT_EQ(screen.size(), 64000U);
    ASSERT_EQ(expected.size(), 64000U);
    // Both ends are included: 153 columns by 179 rows. The sprite list and the rest of the screen
    // may differ, which matters when a key changes more than the editor. The comparison stops at
    // the first pixel that differs.
    for (int y = 18; y <= 196; ++y)
        for (int x = 4; x <= 156; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * 320 + x);
            ASSERT_EQ(screen[at], expected[at]) << what << ", pixel " << x << "," << y;
        }
}

TEST_P(OnionKeys, LeaveWhatLiesOverTheCells)
{
    const OverTheCells& c = GetParam();
    // The same key twice: the first switches the onion skin on, the second off again.
    const EditorScreens screens = screensAround(c, key::UpperO, key::UpperO);
    const std::vector<uint8_t>& before = screens.before;
    const std::vector<uint8_t>& on = screens.between;
    const std::vector<uint8_t>& off = screens.after;
    ASSERT_EQ(on.size(), 64000U);
    ASSERT_EQ(before.size(), 64000U);

    const test::Geometry g;
    // Cell (20, 20) with the lines around it.
    const int left = g.editorX1() + 20 * g.cellWidth();
    const int top = g.editorY1() + 20 * g.cellHeight();
    // The right and bottom edges count as well, so the lines around the cell may change along with
    // it. Everything outside must stay as it was.
    const auto inCell = [&](int x, int y) {
        return x >= left && x <= left + g.cellWidth() && y >= top && y <= top + g.cellHeight();
    };
    int changedOn = 0;
    for (int y = 18; y <= 196; ++y)
        for (int x = 4; x <= 156; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * 320 + x);
            if (!inCell(x, y)) {
                ASSERT_EQ(on[at], before[at]) << "with the onion skin on, pixel " << x << "," << y;
            }
            changedOn += on[at] != before[at] ? 1 : 0;
        }
    // Without this the test would also pass if the key did nothing at all, since an unchanged
    // screen keeps whatever lies over the cells.
    EXPECT_GT(changedOn, 0) << "the neighbour's cell shows";
    expectSameEditor(off, before, "with it off again");
}

// The same over a turn of the page and back, which a shape's drag outlives
// (a selection ends with it).
class PageKeys : public ::testing::TestWithParam<OverTheCells> {};

TEST_P(PageKeys, LeaveWhatLiesOverTheCells)
{
    // Only the screens before and after are compared. The one between shows another page's sprite
    // and is expected to differ.
    const EditorScreens screens = screensAround(GetParam(), key::PgDn, key::PgUp);
    expectSameEditor(screens.after, screens.before, "the page turned and back");
}

// What the cases lay over the cells stays away from (20, 20), the one cell that may change. The
// moved frame goes from (2, 2)-(6, 6) to (8, 4)-(12, 8), and the ellipse's mirror image takes
// columns 9 to 15 of the 24.
INSTANTIATE_TEST_SUITE_P(
    Cases, OnionKeys,
    ::testing::Values(
        OverTheCells { "FrameWithoutLines", false,
                       [](HeadlessMachine& m) {
                           m.key(key::LowerS).idle();
                           drag(m, { 2, 2 }, { 6, 6 });
                       } },
        OverTheCells { "MovedFrameWithMirror", false,
                       [](HeadlessMachine& m) {
                           m.key(key::LowerM).idle().key(key::LowerS).idle();
                           drag(m, { 2, 2 }, { 6, 6 });
                           drag(m, { 3, 3 }, { 9, 5 });
                       } },
        OverTheCells { "RectangleDrag", true,
                       [](HeadlessMachine& m) { shapeDrag(m, key::LowerR, false, { 8, 8 }, { 14, 12 }); } },
        OverTheCells { "MirroredEllipseDragWithoutLines", false,
                       [](HeadlessMachine& m) { shapeDrag(m, key::UpperE, true, { 8, 8 }, { 14, 12 }); } },
        OverTheCells { "CursorWithoutLines", false, [](HeadlessMachine& m) { test::moveToCell(m, 10, 15); } }),
    caseName);

// The same over Ctrl+Z and Ctrl+Y of the cell painted last, which lies
// under the shape being dragged.
class UndoKeys : public ::testing::TestWithParam<OverTheCells> {};

TEST_P(UndoKeys, LeaveWhatLiesOverTheCells)
{
    // The undo changes cell (3, 3) beneath the open shape and the redo paints it again, so the
    // editor has to draw the cell without losing the shape over it.
    const EditorScreens screens = screensAround(GetParam(), key::CtrlZ, key::CtrlY);
    expectSameEditor(screens.after, screens.before, "undone and redone");
}

// Both shapes start at (1, 1) and reach at least to (6, 7), so that (3, 3), the cell undone and
// redone, lies within their bounds.
INSTANTIATE_TEST_SUITE_P(
    Cases, UndoKeys,
    ::testing::Values(
        OverTheCells { "FilledRectangleDrag", true,
                       [](HeadlessMachine& m) { shapeDrag(m, key::UpperR, false, { 1, 1 }, { 6, 7 }); } },
        OverTheCells { "MirroredEllipseDragWithoutLines", false,
                       [](HeadlessMachine& m) { shapeDrag(m, key::UpperE, true, { 1, 1 }, { 7, 7 }); } }),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Cases, PageKeys,
    ::testing::Values(
        OverTheCells { "RectangleDragWithoutLines", false,
                       [](HeadlessMachine& m) { shapeDrag(m, key::LowerR, false, { 8, 8 }, { 14, 12 }); } },
        OverTheCells { "CursorWithoutLines", false, [](HeadlessMachine& m) { test::moveToCell(m, 10, 15); } }),
    caseName);

// A close request in the middle of a selection's move, the preview playing
// and the colours cycling: "Save File?", and Yes saves the sheet as the
// editor showed it, in the palette's own colours.
TEST_F(ToolsTogether, ACloseInAMoveWhileThePreviewPlaysSavesWhatTheEditorShows)
{
    test::openNamed(machine, "HERO.PCX");
    test::quickAnimate(machine, "1-4");
    machine.key(key::LowerP).idle().key(key::LowerK).idle().key(key::LowerM).idle();
    machine.key(key::LowerS).idle();
    drag(machine, { 3, 13 }, { 10, 18 });
    test::moveToCell(machine, 5, 15);
    // Held down from here on: the close request arrives while the selection is still being moved.
    // The way from (5, 15) to (9, 9) is four right and six up, so the block goes to columns 8 to
    // 12, rows 8 to 11.
    machine.press(1).idle();
    test::moveToCell(machine, 9, 9);
    machine.rest().rest();
    std::vector<uint8_t> shown, palette;
    marks.at([&] {
        shown = test::spritePixels(run.state, 0);
        // Copied while the colours cycle, from the document and not from the screen's colour
        // table. The saved file is compared with this at the end: 256 colours of three bytes.
        palette.assign(run.state.document->palette(), run.state.document->palette() + 768);
        const std::string faults = screenFaults(machine, run.state);
        EXPECT_TRUE(faults.empty()) << faults;
        EXPECT_TRUE(run.state.cycling != nullptr) << "the colours cycle";
        EXPECT_TRUE(run.state.preview != nullptr) << "the preview plays";
    });
    machine.closeRequest().idle().rest().key(key::AltY);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(machine.stepsLeft(), 0U) << "ended before the script did";
    EXPECT_TRUE(run.toldUser("Save File?", 1));
    files::PcxImage sheet;
    ASSERT_EQ(sheet.load("HERO.PCX"), files::PcxResult::Ok);
    std::vector<uint8_t> saved;
    // Sprite 1 is at the sheet's top left corner, so its row j starts at j * 320 and the 24 bytes
    // from there are its own.
    for (int j = 0; j < 24; ++j)
        saved.insert(saved.end(), sheet.pixels() + j * 320, sheet.pixels() + j * 320 + 24);
    ASSERT_EQ(shown.size(), saved.size());
    EXPECT_EQ(saved, shown);
    EXPECT_EQ(shown[15 * 24 + 5], 0) << "the block moved away from (5, 15)";
    // The diagonal had colour 40 at (9, 9) before. Finding 60 there shows that the block was put
    // down over it, and was saved so.
    EXPECT_EQ(shown[9 * 24 + 9], 60) << "to (9, 9)";
    EXPECT_EQ(std::vector<uint8_t>(sheet.palette(), sheet.palette() + 768), palette);
}

// A mix of the tools, each one step: Ctrl+Z takes them back one by one to
// the set as it was before each, and Ctrl+Y brings them again in turn.
TEST_F(ToolsTogether, UndoAndRedoStepThroughAMixOfTools)
{
    std::vector<test::SetState> states;
    // Marks the set as it is after the steps scripted so far. The states come in the order of the
    // calls, and the comparisons at the end count on that.
    const auto keep = [&] { marks.at([&] { states.push_back(test::SetState::of(*run.state.document)); }); };
    // Each entry must make exactly one step in the history, however many keys it takes. Choosing a
    // tool, a colour or another sprite is not a step, so it can go along with the edit. Mirroring,
    // the selection and what was copied carry over from one entry to the next, so their order
    // matters.
    const std::vector<std::function<void()>> steps {
        [&] {
            machine.key(key::LowerM).idle();
            test::pickColour(machine, 70);
            drag(machine, { 1, 1 }, { 6, 9 });
        },
        [&] {
            machine.key(key::LowerR).idle();
            drag(machine, { 2, 10 }, { 8, 20 });
        },
        [&] {
            machine.key(key::LowerM).idle();
            machine.key(key::UpperE).idle();
            drag(machine, { 12, 2 }, { 20, 7 });
        },
        [&] {
            test::moveToCell(machine, 10, 12);
            machine.key(key::LowerF).idle();
        },
        [&] {
            machine.key(key::LowerS).idle();
            drag(machine, { 1, 1 }, { 8, 8 });
            drag(machine, { 3, 3 }, { 12, 14 });
        },
        [&] { machine.key(key::LowerV).idle(); },
        [&] {
            machine.key(key::CtrlC).idle();
            test::clickThumbnail(machine, 4);
            test::moveToCell(machine, 2, 2);
            machine.key(key::CtrlV).idle();
        },
        [&] { machine.key(key::CtrlX).idle(); },
        [&] {
            test::clickThumbnail(machine, 0);
            test::moveToCell(machine, 20, 20);
            machine.key(key::CtrlV).idle();
        },
        [&] {
            machine.key(key::LowerB).idle();
            test::paintCell(machine, 0, 23);
        },
    };
    test::openNamed(machine, "HERO.PCX");
    machine.key(key::UpperO).idle();
    keep();
    for (const auto& step : steps) {
        step();
        keep();
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        machine.key(key::CtrlZ).idle();
        keep();
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        machine.key(key::CtrlY).idle();
        keep();
    }
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);
    const std::size_t n = steps.size();
    // With the ten steps, states[0] is the start, 1 to 10 follow the edits, 11 to 20 the undos and
    // 21 to 30 the redos: 31 in all. The count is checked first because the loops below index by
    // it.
    ASSERT_EQ(states.size(), 3 * n + 1);
    // A step without effect would let the comparisons below pass without proving anything about
    // it.
    for (std::size_t i = 1; i <= n; ++i)
        EXPECT_FALSE(states[i].sprites == states[i - 1].sprites) << "step " << i << " changed nothing";
    // The first undo gives back the state before the last edit: states[11] equals states[9]. The
    // last one, states[20], equals the start.
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_TRUE(states[n + 1 + i].sprites == states[n - 1 - i].sprites) << "undo " << i + 1;
    // Redo goes forward again: states[21] equals states[1], and states[30] equals states[10], the
    // end of the edits.
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_TRUE(states[2 * n + 1 + i].sprites == states[i + 1].sprites) << "redo " << i + 1;
}

// Gives the TEST_P of this fixture its two runs, with and without lines. The TEST_F tests are not
// multiplied by it and run once each.
INSTANTIATE_TEST_SUITE_P(GridLines, ToolsTogether, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& lines) {
    return std::string(lines.param ? "On" : "Off");
});

}  // namespace
}  // namespace bp::shell
