// The tools chosen by key through the real command loop: each shape dragged
// from corner to corner, shown over the cells during the drag but not in the
// sprite until the release, dropped by the right button, one step of undo;
// the tool's name in the window's title; Shift+click and Ctrl+click keep
// their own tools whatever is chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorHarness.h"
#include "doc/ShapeCells.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

namespace key = platform::key;
using platform::HeadlessMachine;
using test::EditorRun;
using test::cellsShown;
using test::moveToCell;

constexpr int kSize = 24;

// A sprite of colour 0 with `cells` in `colour`.
std::vector<uint8_t> spriteWith(const std::vector<doc::Cell>& cells, uint8_t colour)
{
    std::vector<uint8_t> frame(kSize * kSize, 0);
    for (const doc::Cell& c : cells)
        frame[static_cast<std::size_t>(c.j * kSize + c.k)] = colour;
    return frame;
}

struct ShapeCase {
    const char* name;
    uint16_t code;
    std::string title;
    std::vector<doc::Cell> cells;
};

const doc::Cell kFrom { 2, 3 };
const doc::Cell kTo { 9, 7 };

class ShapeTools : public test::EditorSession<::testing::TestWithParam<ShapeCase>> {};

TEST_P(ShapeTools, DragPreviewsTheShapeAndTheReleasePaintsItAsOneStep)
{
    const ShapeCase& c = GetParam();
    const std::vector<uint8_t> empty(kSize * kSize, 0);
    const std::vector<uint8_t> shape = spriteWith(c.cells, 5);
    std::vector<std::string> titles;
    std::vector<std::vector<uint8_t>> frames, shown;
    const auto look = [&] {
        marks.at([&] {
            frames.push_back(test::spritePixels(run.state));
            shown.push_back(cellsShown(machine));
            titles.push_back(machine.windowTitle());
        });
    };
    test::pickColour(machine, 5);
    moveToCell(machine, kFrom.k, kFrom.j);
    machine.key(c.code).idle();
    // The drag: halfway, then at the far corner, button still down.
    machine.press(1).idle();
    moveToCell(machine, 5, 5);
    moveToCell(machine, kTo.k, kTo.j);
    look();
    machine.release(1).idle();
    look();
    machine.key(key::CtrlZ).idle();
    look();
    // Dropped by the right button during the drag.
    moveToCell(machine, kFrom.k, kFrom.j);
    machine.press(1).idle();
    moveToCell(machine, kTo.k, kTo.j);
    machine.press(3).idle();
    machine.release(3).idle().release(1).idle();
    look();
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0], empty) << "the preview is not in the sprite";
    EXPECT_EQ(shown[0], shape) << "the preview is drawn over the cells";
    EXPECT_EQ(frames[1], shape);
    EXPECT_EQ(shown[1], shape);
    EXPECT_EQ(frames[2], empty) << "one undo takes the whole shape";
    EXPECT_EQ(frames[3], empty) << "the right button drops the shape";
    EXPECT_EQ(shown[3], empty);
    const std::string saved = "Bitpaint - untitled - " + c.title;
    EXPECT_EQ(titles, (std::vector<std::string> { saved, "Bitpaint - untitled* - " + c.title, saved, saved }));
}

const ShapeCase kShapes[] = {
    { "Rectangle", key::LowerR, "Rectangle", doc::rectangleCells(kFrom, kTo, false) },
    { "FilledRectangle", key::UpperR, "Filled rectangle",
      doc::rectangleCells(kFrom, kTo, true) },
    { "Ellipse", key::LowerE, "Ellipse", doc::ellipseCells(kFrom, kTo, false) },
    { "FilledEllipse", key::UpperE, "Filled ellipse", doc::ellipseCells(kFrom, kTo, true) },
};

INSTANTIATE_TEST_SUITE_P(Tool, ShapeTools, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ShapeCase>& p) { return std::string(p.param.name); });

class ToolKeys : public ShapeTools {};

// B brings the pencil back and its title without a tool's name; Shift+click
// and Ctrl+click keep the line and the fill while a shape is chosen.
TEST_F(ToolKeys, PencilComesBackAndModifiedClicksKeepTheirTools)
{
    std::vector<std::string> titles;
    std::vector<uint8_t> afterLine, afterFill, afterPencil;
    test::pickColour(machine, 5);
    machine.key(key::LowerE).idle();
    marks.at([&] { titles.push_back(machine.windowTitle()); });
    test::paintCell(machine, 1, 1);  // an ellipse of one cell
    int x = 0, y = 0;
    test::Geometry {}.cellCentre(6, 1, x, y);
    machine.holdKeys(platform::Machine::kLeftShift).moveTo(x, y).press(1).idle().release(1).holdKeys(0).idle();
    marks.at([&] { afterLine = test::spritePixels(run.state); });
    test::pickColour(machine, 7);
    test::Geometry {}.cellCentre(10, 10, x, y);
    machine.holdKeys(platform::Machine::kCtrl).moveTo(x, y).press(1).idle().release(1).holdKeys(0).idle();
    marks.at([&] { afterFill = test::spritePixels(run.state); });
    test::pickColour(machine, 9);
    machine.key(key::LowerB).idle();
    marks.at([&] { titles.push_back(machine.windowTitle()); });
    moveToCell(machine, 3, 20);
    machine.press(1).idle();
    moveToCell(machine, 5, 20);
    machine.release(1).idle();
    marks.at([&] { afterPencil = test::spritePixels(run.state); });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    EXPECT_EQ(titles, (std::vector<std::string> { "Bitpaint - untitled - Ellipse", "Bitpaint - untitled*" }));
    std::vector<uint8_t> line(kSize * kSize, 0);
    for (int k = 1; k <= 6; ++k)
        line[static_cast<std::size_t>(kSize + k)] = 5;
    EXPECT_EQ(afterLine, line);
    for (uint8_t& v : line)
        v = v == 0 ? 7 : v;
    EXPECT_EQ(afterFill, line);
    for (int k = 3; k <= 5; ++k)
        line[static_cast<std::size_t>(20 * kSize + k)] = 9;
    EXPECT_EQ(afterPencil, line);
}

}  // namespace
}  // namespace bp::shell
