// Selections through the real command loop: a box marked by S and a drag,
// its cells moved (colour 0 in them see-through, those left behind colour
// 0), copied, cut and pasted across sprites and pages, cleared by Delete and
// flipped by H and V, each one step of undo and redo; the frame over the
// cells; what ends a selection; the journal bringing the work back.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "SetState.h"
#include "doc/CellBlock.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

namespace key = platform::key;
using platform::HeadlessMachine;
using test::EditorRun;
using test::cellsShown;
using test::moveToCell;
using test::spritePixels;

constexpr int kSize = 24;

using Frame = std::vector<uint8_t>;

// Press over one cell, move over `via` (if any) and `to`, release there.
void drag(HeadlessMachine& m, doc::Cell from, doc::Cell to, std::optional<doc::Cell> via = {})
{
    moveToCell(m, from.k, from.j);
    m.press(1).idle();
    if (via)
        moveToCell(m, via->k, via->j);
    moveToCell(m, to.k, to.j);
    m.release(1).idle();
}

// The picture every case starts from, in sprite 0: a 2 x 2 block at (2, 2)
// with a hole (colour 0) at its bottom right, and a cell of colour 9 at
// (7, 3) and one at (11, 11).
struct Painted {
    doc::Cell cell;
    uint8_t colour;
};
const std::vector<Painted> kPicture {
    { { 2, 2 }, 5 }, { { 3, 2 }, 6 }, { { 2, 3 }, 7 }, { { 7, 3 }, 9 }, { { 11, 11 }, 9 },
};

Frame with(Frame frame, const std::vector<Painted>& cells)
{
    for (const Painted& p : cells)
        frame[static_cast<std::size_t>(p.cell.j * kSize + p.cell.k)] = p.colour;
    return frame;
}

const Frame kEmpty(kSize * kSize, 0);
const Frame kStart = with(kEmpty, kPicture);
// The block's cells, by where its top-left cell goes.
std::vector<Painted> blockAt(int k, int j)
{
    const auto at = [](int kk, int jj) { return doc::Cell { static_cast<int16_t>(kk), static_cast<int16_t>(jj) }; };
    return { { at(k, j), 5 }, { at(k + 1, j), 6 }, { at(k, j + 1), 7 } };
}
const std::vector<Painted> kBlockCleared { { { 2, 2 }, 0 }, { { 3, 2 }, 0 }, { { 2, 3 }, 0 } };

void paintPicture(HeadlessMachine& m)
{
    for (const Painted& p : kPicture) {
        test::pickColour(m, p.colour);
        test::paintCell(m, p.cell.k, p.cell.j);
    }
}

// S, and the block marked by a drag from its top-left to its bottom-right cell.
void selectBlock(HeadlessMachine& m)
{
    m.key(key::LowerS).idle();
    drag(m, { 2, 2 }, { 3, 3 });
}

struct SelectionCase {
    const char* name;
    // After the picture is painted and the block selected.
    std::function<void(HeadlessMachine&)> act;
    // The sprite the action ends in, and what it holds then and after one undo.
    int sprite;
    Frame after;
    Frame afterUndo;
    // What sprite 0 holds at the end, when the action ends in another.
    Frame first = {};
};

void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

class SelectionRun : public test::EditorSession<> {};

class Selection : public SelectionRun, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(Selection, EachActionIsOneStepOfUndoAndRedo)
{
    const SelectionCase& c = GetParam();
    std::vector<Frame> frames, shown;
    std::vector<bool> selected;
    Frame first;
    const auto look = [&] {
        marks.at([&] {
            frames.push_back(spritePixels(run.state, c.sprite));
            shown.push_back(cellsShown(machine));
            selected.push_back(run.state.editor->selection().has_value());
        });
    };
    paintPicture(machine);
    selectBlock(machine);
    c.act(machine);
    look();
    machine.key(key::CtrlZ).idle();
    look();
    machine.key(key::CtrlY).idle();
    look();
    marks.at([&] { first = spritePixels(run.state, 0); });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], c.after);
    EXPECT_EQ(shown[0], c.after) << "the editor shows the sprite as it is";
    EXPECT_EQ(frames[1], c.afterUndo) << "one undo";
    EXPECT_EQ(shown[1], c.afterUndo);
    EXPECT_EQ(frames[2], c.after) << "redo";
    EXPECT_FALSE(selected[1]) << "undo ends the selection";
    EXPECT_FALSE(selected[2]) << "redo ends the selection";
    EXPECT_EQ(first, c.first.empty() ? c.after : c.first);
}

// The block copied (Ctrl+C) or cut (Ctrl+X), the cell cursor moved to
// (k, j), the copy pasted there.
void copyAndPasteAt(HeadlessMachine& m, uint16_t copy, int k, int j)
{
    m.key(copy).idle();
    moveToCell(m, k, j);
    m.key(key::CtrlV).idle();
}

// The block copied in sprite 0, the page turned (PgDn makes the sprite one
// page on current), the cell cursor moved, and the copy pasted.
void pasteOnNextPage(HeadlessMachine& m)
{
    m.key(key::CtrlC).idle();
    m.key(key::PgDn).idle();
    moveToCell(m, 10, 12);
    m.key(key::CtrlV).idle();
}

// Sprites a page holds with 24 x 24 sprites: 3 columns of 3 rows.
constexpr int kPerPage = 9;

const SelectionCase kCases[] = {
    // Moved right by four: the hole lets the 9 at (7, 3) show.
    { "Move", [](HeadlessMachine& m) { drag(m, { 2, 2 }, { 6, 2 }, doc::Cell { 4, 2 }); }, 0,
      with(with(kStart, kBlockCleared), blockAt(6, 2)), kStart },
    // Moved on: the cells under it the first time come back as they were.
    { "MoveTwice",
      [](HeadlessMachine& m) {
          drag(m, { 2, 2 }, { 6, 2 });
          drag(m, { 6, 2 }, { 6, 8 });
      },
      0, with(with(kStart, kBlockCleared), blockAt(6, 8)), with(with(kStart, kBlockCleared), blockAt(6, 2)) },
    // A move stops at the sprite's edge.
    { "MoveStopsAtTheEdge", [](HeadlessMachine& m) { drag(m, { 3, 3 }, { 23, 0 }); }, 0,
      with(with(kStart, kBlockCleared), blockAt(22, 0)), kStart },
    // The right button during the move puts the cells back.
    { "RightButtonDropsTheMove",
      [](HeadlessMachine& m) {
          moveToCell(m, 2, 2);
          m.press(1).idle();
          moveToCell(m, 8, 8);
          m.press(3).idle().release(3).idle().release(1).idle();
          test::paintCell(m, 0, 0);  // still the selection tool: a click outside
      },
      0, kStart, with(kStart, { { { 11, 11 }, 0 } }) },
    { "Delete", [](HeadlessMachine& m) { m.key(key::Delete).idle(); }, 0, with(kStart, kBlockCleared), kStart },
    { "FlipLeftRight", [](HeadlessMachine& m) { m.key(key::LowerH).idle(); }, 0,
      with(kStart, { { { 2, 2 }, 6 }, { { 3, 2 }, 5 }, { { 2, 3 }, 0 }, { { 3, 3 }, 7 } }), kStart },
    { "FlipTopBottom", [](HeadlessMachine& m) { m.key(key::UpperV).idle(); }, 0,
      with(kStart, { { { 2, 2 }, 7 }, { { 3, 2 }, 0 }, { { 2, 3 }, 5 }, { { 3, 3 }, 6 } }), kStart },
    // Copied and pasted at the cell cursor over the 9 at (11, 11): the hole shows it.
    { "CopyPaste", [](HeadlessMachine& m) { copyAndPasteAt(m, key::CtrlC, 10, 10); }, 0, with(kStart, blockAt(10, 10)), kStart },
    { "CutPaste", [](HeadlessMachine& m) { copyAndPasteAt(m, key::CtrlX, 10, 10); }, 0, with(with(kStart, kBlockCleared), blockAt(10, 10)), with(kStart, kBlockCleared) },
    // Pasted where it does not fit: moved in as far as needed.
    { "PasteAtTheEdge", [](HeadlessMachine& m) { copyAndPasteAt(m, key::CtrlC, 23, 23); }, 0, with(kStart, blockAt(22, 22)), kStart },
    // A pasted block floats: a drag moves it and the 9 under it comes back,
    // a click outside puts it down; its move is a step of its own.
    { "PasteMoveAndPutDown",
      [](HeadlessMachine& m) {
          copyAndPasteAt(m, key::CtrlC, 10, 10);
          drag(m, { 10, 10 }, { 14, 10 });
          test::paintCell(m, 20, 20);
      },
      0, with(kStart, blockAt(14, 10)), with(kStart, blockAt(10, 10)) },
    // Copied in sprite 0, pasted one page on: sprite 0 keeps its cells.
    { "PasteOnTheNextPage", pasteOnNextPage, kPerPage, with(kEmpty, blockAt(10, 12)), kEmpty, kStart },
    // ... and in the fifth sprite of the first page, chosen by its thumbnail.
    { "PasteInSpriteFive",
      [](HeadlessMachine& m) {
          m.key(key::CtrlX).idle();
          test::clickThumbnail(m, 4);
          moveToCell(m, 0, 0);
          m.key(key::CtrlV).idle();
      },
      4, with(kEmpty, blockAt(0, 0)), kEmpty, with(kStart, kBlockCleared) },
};

INSTANTIATE_TEST_SUITE_P(Actions, Selection, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SelectionCase>& p) { return std::string(p.param.name); });

class Selecting : public SelectionRun {};

// The frame: on the grid lines around the box, in light and dark dashes.
bool framed(const HeadlessMachine& m, doc::Cell first, doc::Cell last)
{
    const test::Geometry g;
    const int x1 = g.editorX1() + first.k * g.cellWidth();
    const int x2 = g.editorX1() + (last.k + 1) * g.cellWidth();
    const int y1 = g.editorY1() + first.j * g.cellHeight();
    const int y2 = g.editorY1() + (last.j + 1) * g.cellHeight();
    bool light = false, dark = false;
    for (int x = x1; x <= x2; ++x)
        for (const int y : { y1, y2 }) {
            light = light || m.pixel(x, y) == 15;
            dark = dark || m.pixel(x, y) == 0;
            if (m.pixel(x, y) != 15 && m.pixel(x, y) != 0 && m.pixel(x, y) != 7)  // 7: the cell cursor
                return false;
        }
    return light && dark;
}

// While the cells move the sprite shows them where they go, over what is
// there; the frame goes with them; the title names the tool; a tool's key
// and a click outside end the selection and take the frame away.
TEST_F(Selecting, TheFrameFollowsTheBoxAndEndsWithIt)
{
    std::vector<std::optional<doc::CellBox>> boxes;
    std::vector<bool> frames;
    std::vector<std::string> titles;
    Frame duringMove, shownDuringMove;
    const auto look = [&](doc::Cell first, doc::Cell last) {
        marks.at([&, first, last] {
            boxes.push_back(run.state.editor->selection());
            frames.push_back(framed(machine, first, last));
            titles.push_back(machine.windowTitle());
        });
    };
    paintPicture(machine);
    selectBlock(machine);
    look({ 2, 2 }, { 3, 3 });
    moveToCell(machine, 2, 2);
    machine.press(1).idle();
    moveToCell(machine, 6, 2);
    marks.at([&] {
        duringMove = spritePixels(run.state, 0);
        shownDuringMove = cellsShown(machine);
    });
    look({ 6, 2 }, { 7, 3 });
    machine.release(1).idle();
    // A click outside ends it.
    test::paintCell(machine, 15, 15);
    look({ 6, 2 }, { 7, 3 });
    // Marked again, then ended by the pencil's key.
    drag(machine, { 6, 2 }, { 7, 3 });
    look({ 6, 2 }, { 7, 3 });
    machine.key(key::LowerB).idle();
    look({ 6, 2 }, { 7, 3 });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    const doc::CellBox moved { { 6, 2 }, { 7, 3 } };
    EXPECT_EQ(boxes, (std::vector<std::optional<doc::CellBox>> { doc::CellBox { { 2, 2 }, { 3, 3 } }, moved,
                                                                  std::nullopt, moved, std::nullopt }));
    EXPECT_EQ(frames, (std::vector<bool> { true, true, false, true, false }));
    const Frame moving = with(with(kStart, kBlockCleared), blockAt(6, 2));
    EXPECT_EQ(duringMove, moving);
    EXPECT_EQ(shownDuringMove, moving);
    EXPECT_EQ(titles[0], "Bitpaint - untitled* - Select");
    EXPECT_EQ(titles[4], "Bitpaint - untitled*");
}

// The editor's part of the screen, (5, 19)-(155, 195).
Frame editorArea(const std::vector<uint8_t>& screen)
{
    Frame area;
    for (int y = 19; y <= 195; ++y)
        area.insert(area.end(), screen.begin() + y * 320 + 5, screen.begin() + y * 320 + 156);
    return area;
}

// With grid lines and without, the frame shows over the cells and ending
// the selection gives the editor back exactly as it was: the cells it lay
// on, the lines and the cursor. Over a cell of colour 15 it still shows.
// With grid lines or without.
class SelectingOnScreen : public SelectionRun, public ::testing::WithParamInterface<bool> {};

TEST_P(SelectingOnScreen, EndingTheSelectionLeavesTheEditorAsBefore)
{
    const bool lines = GetParam();
    if (!lines)
        test::chooseByKeys(machine, 5, 2);  // Grid Off
    paintPicture(machine);
    test::pickColour(machine, 15);
    test::paintCell(machine, 4, 2);
    moveToCell(machine, 20, 20);
    const std::vector<uint8_t>& before = marks.mark();
    machine.key(key::LowerS).idle();
    drag(machine, { 2, 2 }, { 4, 4 });
    moveToCell(machine, 20, 20);
    const std::vector<uint8_t>& framed = marks.mark();
    machine.key(key::LowerB).idle();
    const std::vector<uint8_t>& after = marks.mark();
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    EXPECT_NE(editorArea(framed), editorArea(before));
    EXPECT_EQ(editorArea(after), editorArea(before));
    // The box's top edge: light and dark dashes, also over the cell of 15.
    const test::Geometry g;
    const int inset = lines ? 0 : 1;
    const int top = g.editorY1() + 2 * g.cellHeight() + inset;
    bool light = false, dark = false;
    for (int x = g.editorX1() + 2 * g.cellWidth() + inset; x <= g.editorX1() + 5 * g.cellWidth(); ++x) {
        light = light || framed[static_cast<std::size_t>(top * 320 + x)] == 15;
        dark = dark || framed[static_cast<std::size_t>(top * 320 + x)] == 0;
    }
    EXPECT_TRUE(light && dark);
}

INSTANTIATE_TEST_SUITE_P(Grid, SelectingOnScreen, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Lines" : "NoLines"; });

// Enter paints the cell under the cursor also inside a pasted block, Shift+
// click and Ctrl+click keep their tools, and the right button picks up a
// colour: the paste stays in the sprite as shown.
TEST_F(Selecting, OtherToolsWorkOverAFloatingSelection)
{
    Frame afterEnter, afterLine, afterMove;
    uint8_t picked = 0;
    paintPicture(machine);
    selectBlock(machine);
    copyAndPasteAt(machine, key::CtrlC, 10, 10);
    test::pickColour(machine, 12);
    moveToCell(machine, 11, 11);
    machine.key(key::Enter).idle();
    marks.at([&] { afterEnter = spritePixels(run.state, 0); });
    int x = 0, y = 0;
    test::Geometry {}.cellCentre(11, 15, x, y);
    machine.holdKeys(platform::Machine::kLeftShift).moveTo(x, y).press(1).idle().release(1).holdKeys(0).idle();
    marks.at([&] { afterLine = spritePixels(run.state, 0); });
    // The painted block is what moves now.
    drag(machine, { 10, 10 }, { 16, 10 });
    marks.at([&] { afterMove = spritePixels(run.state, 0); });
    moveToCell(machine, 17, 11);
    machine.press(2).idle().release(2).idle();
    marks.at([&] { picked = run.state.document->currentColour().index(); });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    const Frame pasted = with(kStart, blockAt(10, 10));
    EXPECT_EQ(afterEnter, with(pasted, { { { 11, 11 }, 12 } }));
    std::vector<Painted> line;
    for (int j = 11; j <= 15; ++j)
        line.push_back({ { 11, static_cast<int16_t>(j) }, 12 });
    EXPECT_EQ(afterLine, with(pasted, line));
    // The box (10, 10)-(11, 11) lifted from the sprite as it then was.
    Frame moved = with(afterLine, { { { 10, 10 }, 0 }, { { 11, 10 }, 0 }, { { 10, 11 }, 0 }, { { 11, 11 }, 0 } });
    moved = with(moved, blockAt(16, 10));
    moved = with(moved, { { { 17, 11 }, 12 } });
    EXPECT_EQ(afterMove, moved);
    EXPECT_EQ(picked, 12);
}

// A program that dies after a move and a paste leaves them in its journal:
// the next one recovers the set as it was.
TEST_F(Selecting, TheJournalBringsMovesAndPastesBack)
{
    test::SetState died;
    {
        HeadlessMachine m;
        EditorRun dying(m);
        dying.keepJournal = true;
        paintPicture(m);
        selectBlock(m);
        drag(m, { 2, 2 }, { 6, 2 });
        m.key(key::CtrlC).idle();
        m.key(key::PgDn).idle();
        moveToCell(m, 1, 1);
        m.key(key::CtrlV).idle();
        m.key(key::LowerH).idle();
        m.idle(3);
        EXPECT_THROW(dying.run(), platform::ScriptExhausted);
        died = test::SetState::of(*dying.state.document);
        EXPECT_EQ(spritePixels(dying.state, 0), with(with(kStart, kBlockCleared), blockAt(6, 2)));
        EXPECT_EQ(spritePixels(dying.state, kPerPage), with(kEmpty, { { { 1, 1 }, 6 }, { { 2, 1 }, 5 }, { { 2, 2 }, 7 } }));
    }
    test::SetState recovered;
    machine.key(key::Enter).idle();  // Yes
    marks.at([&] { recovered = test::SetState::of(*run.state.document); });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);
    EXPECT_TRUE(run.toldUser("Recover unsaved work? (unnamed)", 1));
    EXPECT_EQ(recovered.sprites, died.sprites);
    EXPECT_TRUE(recovered == died);
}

// A close request while pasted cells float asks "Save File?", and Yes saves
// the set as the editor shows it, the cells where they were moved.
TEST_F(Selecting, ACloseRequestOverAFloatingSelectionAsksAndSavesIt)
{
    paintPicture(machine);
    selectBlock(machine);
    copyAndPasteAt(machine, key::CtrlC, 10, 10);
    drag(machine, { 10, 10 }, { 14, 10 });
    machine.closeRequest().key(key::AltY);
    ASSERT_EQ(run.runNamed("FLOAT.PCX"), 0);
    EXPECT_EQ(machine.stepsLeft(), 0U) << "ended before the script did";
    EXPECT_TRUE(run.toldUser("Save File?", 1));
    files::PcxImage sheet;
    ASSERT_EQ(sheet.load("FLOAT.PCX"), files::PcxResult::Ok);
    Frame saved;
    for (int j = 0; j < kSize; ++j)
        saved.insert(saved.end(), sheet.pixels() + j * 320, sheet.pixels() + j * 320 + kSize);
    EXPECT_EQ(saved, with(kStart, blockAt(14, 10)));
}

// The clipboard outlives the set: copied before Open's New set, pasted in it.
TEST_F(Selecting, TheClipboardOutlivesNew)
{
    Frame pasted;
    paintPicture(machine);
    selectBlock(machine);
    machine.key(key::CtrlC).idle();
    test::chooseByKeys(machine, 1, 2);  // New: "Save File?" first
    machine.key(key::AltN).idle();
    machine.type("24").key(key::Tab).type("24").key(key::Tab).type("60").key(key::Enter).idle();
    moveToCell(machine, 4, 4);
    machine.key(key::CtrlV).idle();
    marks.at([&] { pasted = spritePixels(run.state, 0); });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(pasted, with(kEmpty, blockAt(4, 4)));
}

}  // namespace
}  // namespace bp::shell
