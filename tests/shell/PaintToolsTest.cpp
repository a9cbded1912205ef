// The painting tools through the real command loop: fills by F and by
// Ctrl+click over shapes with holes and diagonal walls, lines by Shift+click
// in every octant from every kind of last cell, and undo bringing the sprite
// it changed into view.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EditorHarness.h"
#include "doc/LineCells.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

using platform::HeadlessMachine;
using test::EditorRun;

// Side of a sprite in cells. Frames, editor snapshots and thumbnails are all vectors of kSize *
// kSize bytes stored row by row, so cell (k, j) sits at j * kSize + k in each and they compare
// directly.
constexpr int kSize = 24;
constexpr uint8_t kShift = platform::Machine::kLeftShift;
constexpr uint8_t kCtrl = platform::Machine::kCtrl;

// The centre of cell (k, j) of the editor with 24 x 24 sprites.
void cellCentre(int k, int j, int& x, int& y) { test::Geometry {}.cellCentre(k, j, x, y); }

// The modifier is held from before the pointer moves until after the button is released, then
// dropped with holdKeys(0) so that the steps queued after the click do not inherit it.
void clickWith(HeadlessMachine& m, uint8_t held, int k, int j)
{
    int x = 0, y = 0;
    cellCentre(k, j, x, y);
    m.holdKeys(held).moveTo(x, y).press(1).idle().release(1).holdKeys(0).idle();
}

// Returns a copy, because the frame in the document goes on changing as the run continues, while a
// snapshot must keep what was there at its mark.
std::vector<uint8_t> frameOf(const EditorState& s, int i)
{
    const uint8_t* f = s.document->sprites().frame(static_cast<int16_t>(i));
    return std::vector<uint8_t>(f, f + kSize * kSize);
}

// What the editor shows in the middle of each cell, and the thumbnail of the
// current sprite (first page, place p) pixel by pixel.
std::vector<uint8_t> editorCells(const HeadlessMachine& m)
{
    std::vector<uint8_t> cells;
    for (int j = 0; j < kSize; ++j)
        for (int k = 0; k < kSize; ++k) {
            int x = 0, y = 0;
            cellCentre(k, j, x, y);
            cells.push_back(m.pixel(x, y));
        }
    return cells;
}

// Thumbnails stand three to a row, 43 pixels apart both ways, with the sprite 2 pixels inside its
// box. Place 4 is column 1, row 1, so its first pixel is at x = 169 + 43 + 2 = 214, y = 29 + 43 +
// 2 = 74.
std::vector<uint8_t> thumbnail(const HeadlessMachine& m, int place)
{
    std::vector<uint8_t> pixels;
    for (int j = 0; j < kSize; ++j)
        for (int k = 0; k < kSize; ++k)
            pixels.push_back(m.pixel(169 + 43 * (place % 3) + 2 + k, 29 + 43 * (place / 3) + 2 + j));
    return pixels;
}

// The fixture brings the machine, the marks and the run. Calls on the machine only queue input;
// nothing is played until run.run(), so results are collected in marks and checked after it.
class Tools : public test::EditorSession<> {};

// ---- Fill ------------------------------------------------------------------

// An 8 x 8 corner of the sprite drawn in colour 1 ('#'), filled from (k, j)
// with colour 2 ('o', or with 1 itself), and the corner expected after it;
// `rest` is what every cell outside the corner holds then.
struct FillCase {
    const char* name;
    // Eight rows of eight characters, indexed [j][k]; the test reads exactly that many.
    std::vector<std::string> shape;
    int k;
    int j;
    // True for F pressed over the cell, false for Ctrl+click on it.
    bool byKey;
    uint8_t colour;
    std::vector<std::string> after;
    // Differs from 0 where the filled area reaches the corner's right or bottom edge and so runs
    // on into the blank remainder of the sprite.
    uint8_t rest;
};

// The fill joins cells through their edges, not their corners. That is why the diagonal wall
// holds, and why in the wall case the fill stops at (5, 3) and leaves (6, 4), which touches it
// only at a corner. In the island case the blank cell at (3, 3) is cut off from the start cell and
// stays 0.
const FillCase kFills[] = {
    { "InsideARingByF",
      { "........", ".#####..", ".#...#..", ".#...#..", ".#...#..", ".#####..", "........", "........" }, 3, 3,
      true, 2, { "........", ".#####..", ".#ooo#..", ".#ooo#..", ".#ooo#..", ".#####..", "........", "........" },
      0 },
    { "OutsideARingByCtrlClickKeepsTheHole",
      { "........", ".#####..", ".#...#..", ".#...#..", ".#...#..", ".#####..", "........", "........" }, 0, 0,
      false, 2, { "oooooooo", "o#####oo", "o#...#oo", "o#...#oo", "o#...#oo", "o#####oo", "oooooooo", "oooooooo" },
      2 },
    { "AnIslandInTheHoleStays",
      { "#######.", "#.....#.", "#.###.#.", "#.#.#.#.", "#.###.#.", "#.....#.", "#######.", "........" }, 1, 1,
      true, 2, { "#######.", "#ooooo#.", "#o###o#.", "#o#.#o#.", "#o###o#.", "#ooooo#.", "#######.", "........" },
      0 },
    { "ADiagonalWallDoesNotLeak",
      { ".......#", "......#.", ".....#..", "....#...", "...#....", "..#.....", ".#......", "#......." }, 0, 0,
      false, 2, { "ooooooo#", "oooooo#.", "ooooo#..", "oooo#...", "ooo#....", "oo#.....", "o#......", "#......." },
      0 },
    { "TheWallItselfIsFilledAlongItsEdgesOnly",
      { "##......", ".##.....", "..#.....", "..####..", "......#.", "......#.", "........", "........" }, 0, 0,
      true, 2, { "oo......", ".oo.....", "..o.....", "..oooo..", "......#.", "......#.", "........", "........" },
      0 },
    { "TheColourAlreadyThereChangesNothing",
      { "........", ".###....", ".#.#....", ".###....", "........", "........", "........", "........" }, 2, 1,
      true, 1, { "........", ".###....", ".#.#....", ".###....", "........", "........", "........", "........" },
      0 },
    { "TheColourAlreadyThereByCtrlClick", { "........", "........", "........", "........", "........", "........",
                                             "........", "........" },
      4, 4, false, 0, { "........", "........", "........", "........", "........", "........", "........",
                        "........" },
      0 },
};

class Fill : public Tools, public ::testing::WithParamInterface<FillCase> {};

// Draws the shape cell by cell, fills it, takes it back with Ctrl+Z, and compares snapshots from
// before, after and undone with the expected sprite.
TEST_P(Fill, FillsTheAreaAsOneStepShownInEditorAndThumbnail)
{
    const FillCase& c = GetParam();
    test::pickColour(machine, 1);
    // Each painted cell is expected to be an undo step of its own, so this count is the history's
    // depth before the fill. The ring has 16 cells, so a fill in it must leave 17 steps.
    std::size_t painted = 0;
    for (int j = 0; j < 8; ++j)
        for (int k = 0; k < 8; ++k)
            if (c.shape[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] == '#') {
                test::paintCell(machine, k, j);
                ++painted;
            }
    test::pickColour(machine, c.colour);
    // The marks capture these by reference and write to them during run.run(), so they must
    // outlive the run and are empty until then.
    std::vector<uint8_t> before, after, undone;
    std::size_t steps = 0;
    marks.at([&] { before = frameOf(run.state, 0); });
    int x = 0, y = 0;
    cellCentre(c.k, c.j, x, y);
    // F fills from the cell under the pointer, so the move has to come before the key.
    if (c.byKey)
        machine.moveTo(x, y).key(platform::key::LowerF).idle();
    else
        clickWith(machine, kCtrl, c.k, c.j);
    std::vector<uint8_t> shownCells, shownThumbnail;
    // The sprite, the step count and both views are taken at one mark, before Ctrl+Z is played, so
    // that they describe the same moment.
    marks.at([&] {
        after = frameOf(run.state, 0);
        steps = run.state.document->history().undoCount();
        shownCells = editorCells(machine);
        shownThumbnail = thumbnail(machine, 0);
    });
    machine.key(platform::key::CtrlZ).idle();
    marks.at([&] { undone = frameOf(run.state, 0); });
    test::exitWithoutSaving(machine);
    // Must come before run.run(), so that the marks queued above are reached while the script
    // plays.
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    // Starts with `rest` everywhere, then lays the 8 x 8 corner over it. A character's position in
    // ".#o" is its colour: '.' is 0, '#' is 1, 'o' is 2. Any other character would become 255 and
    // fail the comparison.
    std::vector<uint8_t> expected(kSize * kSize, c.rest);
    for (int j = 0; j < 8; ++j)
        for (int k = 0; k < 8; ++k)
            expected[static_cast<std::size_t>(j * kSize + k)] = static_cast<uint8_t>(
                std::string_view(".#o").find(c.after[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)]));
    EXPECT_EQ(after, expected);
    // Worked out from the sprites rather than stated in the case: filling with the colour already
    // there leaves before equal to expected, and then no step may be added.
    const bool changes = before != expected;
    EXPECT_EQ(steps, painted + (changes ? 1 : 0)) << "one step, or none for a fill that changed nothing";
    // A fill that added no step leaves Ctrl+Z to take back the last painted cell, or nothing if
    // none was painted, so `undone` says nothing about the fill in that case.
    if (changes) {
        EXPECT_EQ(undone, before) << "Ctrl+Z takes the fill back";
    }
    // The cursor's cell may show the cursor in its middle with the lines off;
    // with them on, every middle is the cell's colour.
    EXPECT_EQ(shownCells, after);
    EXPECT_EQ(shownThumbnail, after);
}

// The case's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Shapes, Fill, ::testing::ValuesIn(kFills),
                         [](const ::testing::TestParamInfo<FillCase>& c) { return std::string(c.param.name); });

// Bit-Map's Color Fill still fills the whole sprite, whatever is under the
// cursor.
TEST_F(Tools, ColourFillOfTheMenuStillFillsTheWholeSprite)
{
    // A full row of colour 1 cuts the sprite in two, so an area fill from any one cell would leave
    // some cells unchanged. Only a fill of the whole sprite gives 2 everywhere.
    test::pickColour(machine, 1);
    for (int k = 0; k < kSize; ++k)
        test::paintCell(machine, k, 5);
    test::pickColour(machine, 2);
    test::chooseByKeys(machine, 2, 3);
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(frameOf(run.state, 0), std::vector<uint8_t>(kSize * kSize, 2));
}

// ---- Lines -----------------------------------------------------------------

// How the last cell was painted before the Shift+click.
enum class Before { Nothing, Click, Stroke, Enter, Fill, Line, OtherSprite };

// The from cell is where the line should start. It is not used for Before::Nothing and
// Before::OtherSprite, where the expected line is the target cell alone.
struct LineCase {
    const char* name;
    Before before;
    int fromK;
    int fromJ;
    int toK;
    int toJ;
};

// Rows count downwards, so a toJ smaller than fromJ runs north. The octant cases leave (12, 12)
// with unequal distances, one for each of the eight directions between the axes and the diagonals.
const LineCase kLines[] = {
    { "OctantEastNorthEast", Before::Click, 12, 12, 20, 9 },
    { "OctantNorthNorthEast", Before::Click, 12, 12, 15, 2 },
    { "OctantNorthNorthWest", Before::Click, 12, 12, 9, 1 },
    { "OctantWestNorthWest", Before::Click, 12, 12, 1, 8 },
    { "OctantWestSouthWest", Before::Click, 12, 12, 0, 17 },
    { "OctantSouthSouthWest", Before::Click, 12, 12, 8, 23 },
    { "OctantSouthSouthEast", Before::Click, 12, 12, 17, 22 },
    { "OctantEastSouthEast", Before::Click, 12, 12, 23, 14 },
    { "Horizontal", Before::Click, 3, 4, 20, 4 },
    { "Vertical", Before::Click, 7, 20, 7, 0 },
    { "Diagonal", Before::Click, 0, 0, 23, 23 },
    { "OneCellOnTheLastCell", Before::Click, 6, 6, 6, 6 },
    { "OneCellWithoutALastCell", Before::Nothing, 9, 9, 9, 9 },
    { "FromTheEndOfAStroke", Before::Stroke, 4, 10, 18, 3 },
    { "FromACellPaintedByEnter", Before::Enter, 20, 20, 2, 14 },
    { "FromTheCellOfAFill", Before::Fill, 5, 19, 16, 11 },
    { "FromTheEndOfTheLastLine", Before::Line, 11, 5, 3, 21 },
    { "AnotherSpriteHasNoLastCell", Before::OtherSprite, 14, 14, 14, 14 },
};

class Line : public Tools, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Line, PaintsTheCellsOfTheLineFromTheLastCellAsOneStep)
{
    const LineCase& c = GetParam();
    int x = 0, y = 0;
    // Preparations use colour 3 and the line uses 7, so every cell of the line changes, its first
    // cell included, even where the sprite was filled beforehand.
    test::pickColour(machine, 3);
    switch (c.before) {
    case Before::Nothing: break;
    case Before::Click: test::paintCell(machine, c.fromK, c.fromJ); break;
    // The stroke begins at (1, 1) and turns at (3, 9), so a line drawn from its start or its bend
    // instead of its end would show.
    case Before::Stroke:
        cellCentre(1, 1, x, y);
        machine.moveTo(x, y).press(1);
        cellCentre(3, 9, x, y);
        machine.moveTo(x, y);
        cellCentre(c.fromK, c.fromJ, x, y);
        machine.moveTo(x, y).release(1).idle();
        break;
    case Before::Enter:
        cellCentre(c.fromK, c.fromJ, x, y);
        machine.moveTo(x, y).key(platform::key::Enter);
        break;
    case Before::Fill:  // the whole blank sprite, from the cell under the pointer
        cellCentre(c.fromK, c.fromJ, x, y);
        machine.moveTo(x, y).key(platform::key::LowerF);
        break;
    // The first line runs from (22, 1) to the from cell; the second must continue from the end of
    // that line, not from its beginning.
    case Before::Line:
        test::paintCell(machine, 22, 1);
        clickWith(machine, kShift, c.fromK, c.fromJ);
        break;
    // Cell (2, 2) is painted in sprite 0 before sprite 1 is chosen. If it carried over, the
    // Shift+click at (14, 14) would paint a 13-cell diagonal instead of one cell.
    case Before::OtherSprite:
        test::paintCell(machine, 2, 2);
        test::clickThumbnail(machine, 1);
        break;
    }
    test::pickColour(machine, 7);
    std::vector<uint8_t> before, after, undone;
    std::size_t stepsBefore = 0, stepsAfter = 0;
    // Taken after the preparation, since the kinds of preparation add different numbers of steps.
    // The frame watched is the one the line will change, which is index 1 once another sprite was
    // chosen.
    marks.at([&] {
        before = frameOf(run.state, c.before == Before::OtherSprite ? 1 : 0);
        stepsBefore = run.state.document->history().undoCount();
    });
    clickWith(machine, kShift, c.toK, c.toJ);
    std::vector<uint8_t> shownCells;
    marks.at([&] {
        after = frameOf(run.state, c.before == Before::OtherSprite ? 1 : 0);
        stepsAfter = run.state.document->history().undoCount();
        shownCells = editorCells(machine);
    });
    machine.key(platform::key::CtrlZ).idle();
    marks.at([&] { undone = frameOf(run.state, c.before == Before::OtherSprite ? 1 : 0); });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    // A set, so a cell listed twice counts once and the size check below sees only distinct cells.
    std::set<std::pair<int, int>> line;
    // Without a last cell in the current sprite the line starts at its own target, so one cell is
    // expected.
    const bool fromLast = c.before != Before::Nothing && c.before != Before::OtherSprite;
    const doc::Cell from = fromLast ? doc::Cell { static_cast<int16_t>(c.fromK), static_cast<int16_t>(c.fromJ) }
                                    : doc::Cell { static_cast<int16_t>(c.toK), static_cast<int16_t>(c.toJ) };
    for (const doc::Cell& cell : doc::lineCells(from, doc::Cell { static_cast<int16_t>(c.toK), static_cast<int16_t>(c.toJ) }))
        line.emplace(cell.k, cell.j);
    for (int j = 0; j < kSize; ++j)
        for (int k = 0; k < kSize; ++k) {
            const std::size_t p = static_cast<std::size_t>(j * kSize + k);
            // Cells on the line must hold 7 and all others what they held before, so stray
            // painting fails as well as gaps.
            const uint8_t expected = line.count({ k, j }) != 0 ? uint8_t { 7 } : before[p];
            ASSERT_EQ(after[p], expected) << "cell " << k << "," << j;
        }
    // Checks lineCells itself: a line has one cell for each step along its longer direction, plus
    // the first. From (12, 12) to (20, 9) that is max(8, 3) + 1 = 9.
    EXPECT_EQ(line.size(), static_cast<std::size_t>(std::max(std::abs(c.toK - from.k), std::abs(c.toJ - from.j)) + 1));
    EXPECT_EQ(stepsAfter, stepsBefore + 1);
    EXPECT_EQ(undone, before);
    EXPECT_EQ(shownCells, after);
}

INSTANTIATE_TEST_SUITE_P(Lines, Line, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<LineCase>& c) { return std::string(c.param.name); });

// ---- Strokes ---------------------------------------------------------------

// One pointer move with the button held, from cell (fromK, fromJ) to cell
// (toK, toJ): the stroke paints the cells of the line Shift+click paints.
struct StrokeCase {
    // Also part of the name of the picture saved by the test.
    const char* name;
    int fromK;
    int fromJ;
    int toK;
    int toJ;
};

const StrokeCase kStrokes[] = {
    { "DiagonalAcrossEightCells", 2, 3, 10, 11 },
    { "DiagonalUpAndLeft", 20, 21, 12, 13 },
    { "Steep", 4, 1, 7, 20 },
    { "Shallow", 1, 18, 21, 12 },
};

class Stroke : public Tools, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(Stroke, OneFastMovePaintsTheLineOfShiftClick)
{
    const StrokeCase& c = GetParam();
    test::pickColour(machine, 15);
    int x = 0, y = 0;
    cellCentre(c.fromK, c.fromJ, x, y);
    // The idle lets the press be handled at the first cell before the pointer jumps, so the cells
    // between are left to the program to fill in.
    machine.moveTo(x, y).press(1).idle();
    cellCentre(c.toK, c.toJ, x, y);
    machine.moveTo(x, y).idle().release(1).idle();
    std::vector<uint8_t> after;
    marks.at([&] {
        after = frameOf(run.state, 0);
        // Saves the screen with the finished stroke as a picture to look at; no check here reads
        // it.
        machine.savePicture(std::string(BITPAINT_PICTURE_DIR) + "/stroke_" + c.name + ".png");
    });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    std::vector<uint8_t> expected(kSize * kSize, 0);
    for (const doc::Cell& cell : doc::lineCells(doc::Cell { static_cast<int16_t>(c.fromK), static_cast<int16_t>(c.fromJ) },
                                                doc::Cell { static_cast<int16_t>(c.toK), static_cast<int16_t>(c.toJ) }))
        expected[static_cast<std::size_t>(cell.j * kSize + cell.k)] = 15;
    // Rows of '#' (painted) and '.', so that a failure shows the stroke.
    const auto rows = [](const std::vector<uint8_t>& cells) {
        std::vector<std::string> text(kSize, std::string(kSize, '.'));
        for (std::size_t p = 0; p < cells.size(); ++p)
            if (cells[p] != 0)
                text[p / kSize][p % kSize] = '#';
        return text;
    };
    // Compared as text first for a readable failure. The text only tells 0 from not 0, so the
    // exact colours are compared after it.
    EXPECT_EQ(rows(after), rows(expected));
    EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(Strokes, Stroke, ::testing::ValuesIn(kStrokes),
                         [](const ::testing::TestParamInfo<StrokeCase>& c) { return std::string(c.param.name); });

// ---- Undo shows what it changed ------------------------------------------------

TEST_F(Tools, UndoOfAnotherSpriteMakesItCurrentOnItsPage)
{
    std::vector<std::pair<int, int>> seen;  // current sprite, page
    // Idles first so that the keys before it are handled by the time the mark is reached.
    auto look = [&] {
        machine.idle();
        marks.at([&] { seen.emplace_back(run.state.document->currentSprite(), run.state.spriteList->getCurrentPage()); });
    };
    std::vector<std::string> editor;
    auto lookAtEditor = [&] { marks.at([&] { editor.push_back(test::editorFaces(machine)); }); };
    test::pickColour(machine, 6);
    test::paintCell(machine, 1, 1);  // sprite 1
    // A page holds nine sprites, so place 4 two pages on is index 2 * 9 + 4 = 22, and place 2 on
    // the middle page is 9 + 2 = 11.
    machine.key(platform::key::PgDn).key(platform::key::PgDn);
    test::clickThumbnail(machine, 4);  // sprite 23
    test::paintCell(machine, 2, 2);
    machine.key(platform::key::PgUp);
    test::clickThumbnail(machine, 2);  // sprite 12
    test::moveAway(machine);
    look();
    machine.key(platform::key::CtrlZ);  // sprite 23's cell, two pages on
    look();
    lookAtEditor();
    machine.key(platform::key::CtrlZ);  // sprite 1's cell
    look();
    lookAtEditor();
    machine.key(platform::key::CtrlY);  // the current one: it stays
    look();
    lookAtEditor();
    machine.key(platform::key::CtrlY);  // sprite 23 again
    look();
    lookAtEditor();
    // Copy onto another sprite of the page, undone and redone.
    machine.key(platform::key::PgUp).key(platform::key::PgUp);
    test::clickThumbnail(machine, 0);
    // The dialog takes two sprite numbers counted from 1, the source and then the target, so 1 and
    // 7 copy index 0 onto index 6.
    test::chooseByKeys(machine, 2, 1);
    for (const char* number : { "1", "7" }) {
        // Empties the field from its start, which two Deletes do for a number of up to two digits,
        // before typing the new one.
        machine.key(platform::key::Home).key(platform::key::Delete).key(platform::key::Delete).type(number);
        machine.key(platform::key::Tab);
    }
    machine.key(platform::key::Enter);
    look();
    machine.key(platform::key::CtrlZ);
    look();
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    // One pair for each look(), in order. The copy leaves sprite 0 current; undoing it goes to
    // sprite 6, the one it had changed.
    const std::vector<std::pair<int, int>> expected = { { 11, 1 }, { 22, 2 }, { 0, 0 }, { 0, 0 },
                                                        { 22, 2 }, { 0, 0 }, { 6, 0 } };
    EXPECT_EQ(seen, expected);
    // After each undo the sprite shown has lost its only cell, so the editor is blank; after each
    // redo the cell is back, written as column,row=colour.
    const std::vector<std::string> editors = { "", "", "1,1=6 ", "2,2=6 " };
    EXPECT_EQ(editor, editors);
}

}  // namespace
}  // namespace bp::shell
