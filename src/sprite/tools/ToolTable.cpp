/*
 * Ties keys and click modifiers to functions that build tools, in two constant tables searched
 * from the top. The lookups return an index, or the table's size when nothing matches, so a caller
 * must compare before indexing.
 */
#include "sprite/tools/ToolTable.h"

#include <algorithm>

#include "platform/KeyCodes.h"
#include "sprite/tools/FillTool.h"
#include "sprite/tools/LineTool.h"
#include "sprite/tools/PencilTool.h"
#include "sprite/tools/SelectTool.h"
#include "sprite/tools/ShapeTool.h"

namespace bp::sprite {

namespace {

namespace key = platform::key;

template <typename T>
std::unique_ptr<Tool> make()
{
    return std::make_unique<T>();
}

// Order decides: held accepts None whatever is pressed, so a row after the pencil's could not be
// reached by a click. With Ctrl and Shift both down, the fill row wins.
constexpr std::array kRows = {
    ToolRow { ToolModifier::Ctrl, { key::LowerF, key::UpperF }, &make<FillTool> },
    ToolRow { ToolModifier::Shift, {}, &make<LineTool> },
    ToolRow { ToolModifier::None, { key::Enter, key::Space }, &make<PencilTool> },
};

// The shape and filling are template arguments because a table entry holds a plain function
// pointer, which cannot carry values.
template <Shape S, bool Filled>
std::unique_ptr<Tool> makeShape()
{
    return std::make_unique<ShapeTool>(S, Filled);
}

// An entry with one key leaves its second place 0.
constexpr std::array kChoices = {
    ToolChoice { { key::LowerB, key::UpperB }, "Pencil", &make<PencilTool> },
    ToolChoice { { key::LowerR }, "Rectangle", &makeShape<Shape::Rectangle, false> },
    ToolChoice { { key::UpperR }, "Filled rectangle", &makeShape<Shape::Rectangle, true> },
    ToolChoice { { key::LowerE }, "Ellipse", &makeShape<Shape::Ellipse, false> },
    ToolChoice { { key::UpperE }, "Filled ellipse", &makeShape<Shape::Ellipse, true> },
    ToolChoice { { key::LowerS, key::UpperS }, "Select", &make<SelectTool> },
};

// The first of `rows` whose keys take `code`; none: rows.size().
template <typename Row>
std::size_t rowOfKey(std::span<const Row> rows, uint16_t code)
{
    // Code 0 is refused because unused key places hold 0; it could otherwise match a row with a
    // spare place, such as the line tool's.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (code != 0 && std::find(rows[i].keys.begin(), rows[i].keys.end(), code) != rows[i].keys.end())
            return i;
    return rows.size();
}

bool held(ToolModifier modifier, bool ctrlHeld, bool shiftHeld)
{
    switch (modifier) {
    case ToolModifier::Ctrl: return ctrlHeld;
    case ToolModifier::Shift: return shiftHeld;
    case ToolModifier::None: break;
    }
    return true;
}

}  // namespace

std::span<const ToolRow> toolRows() { return kRows; }

std::span<const ToolChoice> toolChoices() { return kChoices; }

std::size_t choiceForKey(std::span<const ToolChoice> choices, uint16_t code) { return rowOfKey(choices, code); }

std::size_t toolForClick(std::span<const ToolRow> rows, bool ctrlHeld, bool shiftHeld)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (held(rows[i].click, ctrlHeld, shiftHeld))
            return i;
    return rows.size();
}

std::size_t toolForKey(std::span<const ToolRow> rows, uint16_t code) { return rowOfKey(rows, code); }

}  // namespace bp::sprite
