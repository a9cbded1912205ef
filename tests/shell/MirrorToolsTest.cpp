// Mirror drawing through the real command loop: every tool (a click, a
// stroke, Enter, a Shift+click line, the four shapes and their previews, a
// fill by F and by Ctrl+click) in every mirror mode chosen by M, on a sprite
// of even and one of odd width and height, paints the cells mirrored about
// the centre lines too, as one step that undo takes back and redo brings
// again; the axes marked over the editor, dashed so as to show on any
// colour, kept over painting and the cursor's moves and gone with the mode;
// a mirrored stroke recovered from the journal.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "EditorHarness.h"
#include "SetState.h"
#include "doc/LineCells.h"
#include "doc/MirrorCells.h"
#include "doc/ShapeCells.h"
#include "platform/KeyCodes.h"
#include "sprite/PixelEditor.h"
#include "support/TestSupport.h"
#include "ui/InterfaceColours.h"

namespace bp::shell {
namespace {

namespace key = platform::key;
using doc::Cell;
using doc::Mirror;
using platform::HeadlessMachine;
using test::EditorRun;
using test::Geometry;

constexpr uint8_t kShift = platform::Machine::kLeftShift;
constexpr uint8_t kCtrl = platform::Machine::kCtrl;
constexpr uint8_t kColour = 5;
constexpr uint8_t kWall = 1;

enum class Use { Click, Stroke, Enter, Line, Rectangle, FilledRectangle, Ellipse, FilledEllipse, FillByF, FillByCtrlClick };

const char* nameOf(Use use)
{
    switch (use) {
    case Use::Click: return "Click";
    case Use::Stroke: return "Stroke";
    case Use::Enter: return "Enter";
    case Use::Line: return "Line";
    case Use::Rectangle: return "Rectangle";
    case Use::FilledRectangle: return "FilledRectangle";
    case Use::Ellipse: return "Ellipse";
    case Use::FilledEllipse: return "FilledEllipse";
    case Use::FillByF: return "FillByF";
    case Use::FillByCtrlClick: return "FillByCtrlClick";
    }
    return "";
}

const char* nameOf(Mirror mirror)
{
    switch (mirror) {
    case Mirror::Off: return "Off";
    case Mirror::LeftRight: return "LeftRight";
    case Mirror::TopBottom: return "TopBottom";
    case Mirror::Both: return "Both";
    }
    return "";
}

// The presses of M from the start that reach the mode.
int pressesFor(Mirror mirror) { return static_cast<int>(mirror); }

// The cells the tools work from: A pressed, then a cell on the way, then B.
// On 15 x 13, B is the middle cell, its own mirror both ways.
const Cell kA { 1, 2 };
const Cell kWay { 4, 3 };
const Cell kB { 7, 6 };

void moveToCell(HeadlessMachine& m, const Geometry& g, Cell c)
{
    int x = 0, y = 0;
    g.cellCentre(c.k, c.j, x, y);
    m.moveTo(x, y).idle();
}

void clickWith(HeadlessMachine& m, const Geometry& g, uint8_t held, Cell c)
{
    int x = 0, y = 0;
    g.cellCentre(c.k, c.j, x, y);
    m.holdKeys(held).moveTo(x, y).press(1).idle().release(1).holdKeys(0).idle();
}

// New with sprites of width x height (four of them).
void newSet(HeadlessMachine& m, const Geometry& g)
{
    test::chooseByKeys(m, 1, 2);
    for (const int value : { g.width, g.height, 4 })
        m.key(key::Home).key(key::Delete).key(key::Delete).type(std::to_string(value)).key(key::Tab);
    m.key(key::Enter);
}

std::vector<uint8_t> frameOf(const EditorState& s)
{
    const uint8_t* f = s.document->sprites().frame(0);
    return std::vector<uint8_t>(f, f + s.document->spriteWidth() * s.document->spriteHeight());
}

// What the editor shows in each cell, a pixel right of and below its middle
// (off the axes, which run through the middle cell's middle on an odd side).
std::vector<uint8_t> editorCells(const HeadlessMachine& m, const Geometry& g)
{
    std::vector<uint8_t> cells;
    for (int j = 0; j < g.height; ++j)
        for (int k = 0; k < g.width; ++k) {
            int x = 0, y = 0;
            g.cellCentre(k, j, x, y);
            cells.push_back(m.pixel(x + 1, y + 1));
        }
    return cells;
}

// The cells and their mirrors, as the user expects them: column k of a
// sprite w wide mirrors to w - 1 - k, row j of one h high to h - 1 - j.
std::set<std::pair<int, int>> withMirrors(const std::vector<Cell>& cells, Mirror mirror, const Geometry& g)
{
    const bool acrossK = mirror == Mirror::LeftRight || mirror == Mirror::Both;
    const bool acrossJ = mirror == Mirror::TopBottom || mirror == Mirror::Both;
    std::set<std::pair<int, int>> out;
    for (const Cell& c : cells) {
        const int k = g.width - 1 - c.k;
        const int j = g.height - 1 - c.j;
        out.emplace(c.k, c.j);
        if (acrossK)
            out.emplace(k, c.j);
        if (acrossJ)
            out.emplace(c.k, j);
        if (acrossK && acrossJ)
            out.emplace(k, j);
    }
    return out;
}

// The cells a tool paints without a mirror.
std::vector<Cell> toolCells(Use use)
{
    std::vector<Cell> cells;
    switch (use) {
    case Use::Click:
    case Use::Enter: return { kA };
    case Use::Stroke:
        cells = doc::lineCells(kA, kWay);
        for (const Cell& c : doc::lineCells(kWay, kB))
            cells.push_back(c);
        return cells;
    case Use::Line: return doc::lineCells(kA, kB);
    case Use::Rectangle: return doc::rectangleCells(kA, kB, false);
    case Use::FilledRectangle: return doc::rectangleCells(kA, kB, true);
    case Use::Ellipse: return doc::ellipseCells(kA, kB, false);
    case Use::FilledEllipse: return doc::ellipseCells(kA, kB, true);
    case Use::FillByF:
    case Use::FillByCtrlClick: break;
    }
    return cells;
}

bool isShape(Use use)
{
    return use == Use::Rectangle || use == Use::FilledRectangle || use == Use::Ellipse || use == Use::FilledEllipse;
}

bool isFill(Use use) { return use == Use::FillByF || use == Use::FillByCtrlClick; }

uint16_t shapeKey(Use use)
{
    switch (use) {
    case Use::Rectangle: return key::LowerR;
    case Use::FilledRectangle: return key::UpperR;
    case Use::Ellipse: return key::LowerE;
    default: return key::UpperE;
    }
}

// ---- Every tool in every mode ------------------------------------------------

// A run of the editor in a folder of its own.
class MirrorRun : public test::EditorSession<> {};

using MirrorCase = std::tuple<Use, Mirror, std::pair<int, int>>;

class MirrorTools : public MirrorRun, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(MirrorTools, PaintsTheMirroredCellsTooAsOneStep)
{
    const auto& [use, mirror, size] = GetParam();
    const Geometry g { size.first, size.second };
    if (g.width != 24 || g.height != 24)
        newSet(machine, g);
    // A fill's sprite: a wall down column 3, painted without a mirror.
    if (isFill(use)) {
        test::pickColour(machine, kWall);
        clickWith(machine, g, 0, Cell { 3, 0 });
        clickWith(machine, g, kShift, Cell { 3, static_cast<int16_t>(g.height - 1) });
    }
    for (int i = 0; i < pressesFor(mirror); ++i)
        machine.key(key::LowerM);
    if (isShape(use))
        machine.key(shapeKey(use));
    if (use == Use::Line)
        clickWith(machine, g, 0, kA);
    test::pickColour(machine, kColour);
    machine.idle();

    std::vector<uint8_t> before, during, shownDuring, after, shown, undone, redone;
    std::size_t stepsBefore = 0, stepsAfter = 0;
    Mirror mode = Mirror::Off;
    marks.at([&] {
        before = frameOf(run.state);
        stepsBefore = run.state.document->history().undoCount();
        mode = run.state.editor->mirror();
    });
    int x = 0, y = 0;
    switch (use) {
    case Use::Click: clickWith(machine, g, 0, kA); break;
    case Use::Enter:
        moveToCell(machine, g, kA);
        machine.key(key::Enter).idle();
        break;
    case Use::Stroke:
        moveToCell(machine, g, kA);
        machine.press(1).idle();
        moveToCell(machine, g, kWay);
        moveToCell(machine, g, kB);
        machine.release(1).idle();
        break;
    case Use::Line: clickWith(machine, g, kShift, kB); break;
    case Use::Rectangle:
    case Use::FilledRectangle:
    case Use::Ellipse:
    case Use::FilledEllipse:
        moveToCell(machine, g, kA);
        machine.press(1).idle();
        moveToCell(machine, g, kWay);
        moveToCell(machine, g, kB);
        marks.at([&] {
            during = frameOf(run.state);
            shownDuring = editorCells(machine, g);
        });
        machine.release(1).idle();
        break;
    case Use::FillByF:
        g.cellCentre(kA.k, kA.j, x, y);
        machine.moveTo(x, y).key(key::LowerF).idle();
        break;
    case Use::FillByCtrlClick: clickWith(machine, g, kCtrl, kA); break;
    }
    test::moveAway(machine);
    marks.at([&] {
        after = frameOf(run.state);
        stepsAfter = run.state.document->history().undoCount();
        shown = editorCells(machine, g);
    });
    machine.key(key::CtrlZ).idle();
    marks.at([&] { undone = frameOf(run.state); });
    machine.key(key::CtrlY).idle();
    marks.at([&] { redone = frameOf(run.state); });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    EXPECT_EQ(mode, mirror) << "M pressed " << pressesFor(mirror) << " times";
    std::vector<uint8_t> expected = before;
    if (isFill(use)) {
        // The fill starts from A and from each of its mirrors: the area left
        // of the wall, right of it, or both.
        bool left = false, right = false;
        for (const auto& [k, j] : withMirrors({ kA }, mirror, g)) {
            left = left || k < 3;
            right = right || k > 3;
        }
        for (int j = 0; j < g.height; ++j)
            for (int k = 0; k < g.width; ++k)
                if ((k < 3 && left) || (k > 3 && right))
                    expected[static_cast<std::size_t>(j * g.width + k)] = kColour;
    } else {
        for (const auto& [k, j] : withMirrors(toolCells(use), mirror, g))
            expected[static_cast<std::size_t>(j * g.width + k)] = kColour;
    }
    EXPECT_EQ(after, expected);
    EXPECT_EQ(stepsAfter, stepsBefore + 1) << "the cells and their mirrors are one step";
    EXPECT_EQ(undone, before);
    EXPECT_EQ(redone, after);
    EXPECT_EQ(shown, after) << "the editor shows the mirrored cells";
    if (isShape(use)) {
        EXPECT_EQ(during, before) << "the preview is not in the sprite";
        EXPECT_EQ(shownDuring, expected) << "the preview is mirrored too";
    }
}

std::string caseName(const ::testing::TestParamInfo<MirrorCase>& p)
{
    const auto& [use, mirror, size] = p.param;
    return std::string(nameOf(use)) + "_" + nameOf(mirror) + "_" + std::to_string(size.first) + "x" +
           std::to_string(size.second);
}

INSTANTIATE_TEST_SUITE_P(
    EveryTool, MirrorTools,
    ::testing::Combine(::testing::Values(Use::Click, Use::Stroke, Use::Enter, Use::Line, Use::Rectangle,
                                         Use::FilledRectangle, Use::Ellipse, Use::FilledEllipse, Use::FillByF,
                                         Use::FillByCtrlClick),
                       ::testing::Values(Mirror::Off, Mirror::LeftRight, Mirror::TopBottom, Mirror::Both),
                       ::testing::Values(std::pair { 24, 24 }, std::pair { 15, 13 })),
    caseName);

// M while a shape is dragged: its preview shows the new mode's images at
// once, and the release paints them.
TEST_F(MirrorRun, MDuringAShapesDragMirrorsItsPreviewAndItsCells)
{
    const Geometry g;
    test::pickColour(machine, kColour);
    machine.key(key::LowerR);
    moveToCell(machine, g, kA);
    machine.press(1).idle();
    moveToCell(machine, g, kB);
    std::vector<uint8_t> plainPreview, mirroredPreview, after;
    marks.at([&] { plainPreview = editorCells(machine, g); });
    machine.key(key::LowerM).idle();
    marks.at([&] { mirroredPreview = editorCells(machine, g); });
    machine.release(1).idle();
    test::moveAway(machine);
    marks.at([&] { after = frameOf(run.state); });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    const auto sprite = [&g](Mirror mirror) {
        std::vector<uint8_t> cells(static_cast<std::size_t>(g.width * g.height), 0);
        for (const auto& [k, j] : withMirrors(doc::rectangleCells(kA, kB, false), mirror, g))
            cells[static_cast<std::size_t>(j * g.width + k)] = kColour;
        return cells;
    };
    EXPECT_EQ(plainPreview, sprite(Mirror::Off));
    EXPECT_EQ(mirroredPreview, sprite(Mirror::LeftRight));
    EXPECT_EQ(after, sprite(Mirror::LeftRight));
}

// ---- The axes ----------------------------------------------------------------

// Where the axes lie on the screen: the middle of the grid, on the line
// between the middle columns (rows) of an even side, through the middle
// cell's middle on an odd one.
int uprightAxis(const Geometry& g) { return g.editorX1() + g.width * g.cellWidth() / 2; }
int levelAxis(const Geometry& g) { return g.editorY1() + g.height * g.cellHeight() / 2; }

// What is wrong with the dashes along an axis: two pixels of white, two of
// black, from the grid's edge to its other edge (where the other axis
// crosses it, when `crossed`, either's); empty when right.
std::string wrongDashes(const HeadlessMachine& m, const Geometry& g, bool upright, bool crossed = false)
{
    const int white = ui::shown(15);
    const int black = ui::shown(0);
    const int first = (upright ? g.editorY1() : g.editorX1()) + 1;
    const int last = (upright ? g.editorY1() + g.height * g.cellHeight() : g.editorX1() + g.width * g.cellWidth()) - 1;
    for (int at = first; at <= last; ++at) {
        if (crossed && at == (upright ? levelAxis(g) : uprightAxis(g)))
            continue;
        const int got = upright ? m.pixel(uprightAxis(g), at) : m.pixel(at, levelAxis(g));
        const int want = (at / 2) % 2 == 0 ? white : black;
        if (got != want)
            return std::string(upright ? "upright" : "level") + " axis at " + std::to_string(at) + ": " +
                   std::to_string(got) + ", not " + std::to_string(want);
    }
    return {};
}

class MirrorAxes : public MirrorRun, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MirrorAxes, AreMarkedOverAnyColourKeptOverPaintingAndGoneWhenOff)
{
    const Geometry g { GetParam().first, GetParam().second };
    if (g.width != 24 || g.height != 24)
        newSet(machine, g);
    // Half the sprite white, half black: the dashes show on both. Then a
    // pass over each axis with the cursor, and a stroke across both.
    test::pickColour(machine, 15);
    test::chooseByKeys(machine, 2, 3);  // Color Fill
    test::pickColour(machine, 0);
    machine.key(key::UpperR);
    moveToCell(machine, g, Cell { 0, 0 });
    machine.press(1).idle();
    moveToCell(machine, g, Cell { static_cast<int16_t>(g.width / 2 - 1), static_cast<int16_t>(g.height - 1) });
    machine.release(1).idle().key(key::LowerB);
    // The cursors where they are at the end.
    const auto sameCursors = [&] {
        test::pickColour(machine, 0);
        moveToCell(machine, g, Cell { 0, 0 });
        test::moveAway(machine);
    };
    sameCursors();
    std::vector<uint8_t>& plain = marks.mark();
    std::vector<std::string> wrong;
    const std::string name = std::to_string(g.width) + "x" + std::to_string(g.height);
    for (const Mirror mirror : { Mirror::LeftRight, Mirror::TopBottom, Mirror::Both }) {
        machine.key(key::LowerM).idle();
        // Across the middle, over the cells of both axes, painting.
        test::pickColour(machine, 4);
        moveToCell(machine, g, Cell { 1, 1 });
        machine.press(1).idle();
        moveToCell(machine, g, Cell { static_cast<int16_t>(g.width / 2), static_cast<int16_t>(g.height / 2) });
        moveToCell(machine, g, Cell { static_cast<int16_t>(g.width / 2 + 1), static_cast<int16_t>(g.height / 2 + 1) });
        machine.release(1).idle();
        machine.key(key::CtrlZ).idle();
        test::moveAway(machine);
        marks.at([&, mirror] {
            const bool upright = mirror != Mirror::TopBottom;
            const bool level = mirror != Mirror::LeftRight;
            for (const bool axis : { true, false }) {
                if (!(axis ? upright : level))
                    continue;
                const std::string w = wrongDashes(machine, g, axis, upright && level);
                if (!w.empty())
                    wrong.push_back(std::string(nameOf(mirror)) + ": " + w);
            }
            if (!upright && wrongDashes(machine, g, true).empty())
                wrong.push_back(std::string(nameOf(mirror)) + ": an upright axis without its mirror");
            machine.savePicture(std::string(BITPAINT_PICTURE_DIR) + "/mirror_axes_" + name + "_" + nameOf(mirror) +
                                ".png");
        });
    }
    machine.key(key::LowerM).idle();
    sameCursors();
    std::vector<uint8_t>& offAgain = marks.mark();
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    EXPECT_EQ(wrong, std::vector<std::string> {});
    EXPECT_TRUE(offAgain == plain) << "the mode off, the screen is as before the first M";
}

INSTANTIATE_TEST_SUITE_P(Sizes, MirrorAxes, ::testing::Values(std::pair { 24, 24 }, std::pair { 15, 13 }),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& p) {
                             return std::to_string(p.param.first) + "x" + std::to_string(p.param.second);
                         });

// A selection is not mirrored: its box and a move of its cells stay where
// the drag puts them. Its frame, drawn across the axes, leaves them whole
// when it goes.
TEST_F(MirrorRun, ASelectionIsNotMirroredAndItsFrameLeavesTheAxesWhole)
{
    const Geometry g;
    machine.key(key::LowerM).key(key::LowerM).key(key::LowerM);  // both ways
    test::pickColour(machine, kColour);
    test::paintCell(machine, 8, 9);  // and its mirrors
    machine.key(key::LowerS);
    moveToCell(machine, g, Cell { 8, 9 });
    machine.press(1).idle();
    moveToCell(machine, g, Cell { 14, 14 });
    machine.release(1).idle();
    // Its cells moved one to the right.
    machine.press(1).idle();
    moveToCell(machine, g, Cell { 15, 14 });
    machine.release(1).idle();
    std::string afterwards;
    std::vector<uint8_t> after;
    machine.key(key::LowerB).idle();
    test::moveAway(machine);
    marks.at([&] {
        after = frameOf(run.state);
        afterwards = wrongDashes(machine, g, true, true) + wrongDashes(machine, g, false, true);
    });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    std::vector<uint8_t> expected(static_cast<std::size_t>(g.width * g.height), 0);
    for (const auto& [k, j] : withMirrors({ Cell { 8, 9 } }, Mirror::Both, g))
        expected[static_cast<std::size_t>(j * g.width + k)] = kColour;
    // The box's two cells moved one to the right, unmirrored; the column its
    // move covers (their mirrors) shows through its colour 0.
    for (const int j : { 9, 14 }) {
        expected[static_cast<std::size_t>(j * g.width + 8)] = 0;
        expected[static_cast<std::size_t>(j * g.width + 9)] = kColour;
    }
    EXPECT_EQ(after, expected);
    EXPECT_EQ(afterwards, "") << "the axes once the frame is gone";
}

// ---- The journal ---------------------------------------------------------------

TEST(MirrorRecovery, AMirroredStrokeComesBackFromTheJournal)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    const Geometry g { 15, 13 };
    test::SetState died;
    {
        HeadlessMachine m;
        EditorRun run(m);
        run.keepJournal = true;
        newSet(m, g);
        m.key(key::LowerM).key(key::LowerM).key(key::LowerM);  // both ways
        test::pickColour(m, 6);
        moveToCell(m, g, kA);
        m.press(1).idle();
        moveToCell(m, g, kB);
        m.release(1).idle();
        m.idle(3);
        EXPECT_THROW(run.run(), platform::ScriptExhausted);
        died = test::SetState::of(*run.state.document);
    }
    const std::vector<uint8_t> sprite(died.sprites.begin(), died.sprites.begin() + g.width * g.height);
    for (const auto& [k, j] : withMirrors(doc::lineCells(kA, kB), Mirror::Both, g))
        ASSERT_EQ(sprite[static_cast<std::size_t>(j * g.width + k)], 6) << k << "," << j;
    HeadlessMachine m;
    EditorRun run(m);
    test::SetState recovered;
    m.key(key::Enter);  // Yes
    m.idle();
    test::ScreenMarks marks(m);
    marks.at([&] { recovered = test::SetState::of(*run.state.document); });
    test::exitWithoutSaving(m);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);
    EXPECT_TRUE(recovered == died);
}

}  // namespace
}  // namespace bp::shell
