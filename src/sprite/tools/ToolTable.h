#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "sprite/tools/Tool.h"

namespace bp::sprite {

// A tool a plain left click works with once its key chose it, and its name
// as the window's title shows it (the pencil's, the first's, only with a
// mirror).
struct ToolChoice {
    std::array<uint16_t, 2> keys;
    std::string_view name;
    std::unique_ptr<Tool> (*make)();
};

// The tools a key chooses for the plain click: the pencil first.
std::span<const ToolChoice> toolChoices();
// The choice of key `code`; none: choices.size().
std::size_t choiceForKey(std::span<const ToolChoice> choices, uint16_t code);

// The modifier held with a left click in the pixel editor that chooses a tool.
enum class ToolModifier : uint8_t { None, Shift, Ctrl };

// One tool and how it is chosen: by a left click with its modifier held, or
// by one of its keys over the editor, which uses it on the cell under the
// cursor.
struct ToolRow {
    ToolModifier click;
    // 0 ends the list.
    std::array<uint16_t, 2> keys;
    std::unique_ptr<Tool> (*make)();
};

// Every tool once. A click takes the first row whose modifier is held (Ctrl
// before Shift), and the row without one when none is.
std::span<const ToolRow> toolRows();

// In `rows` (toolRows() or a table like it): the row of a click with these
// modifiers held, the row of a key; none: rows.size().
std::size_t toolForClick(std::span<const ToolRow> rows, bool ctrlHeld, bool shiftHeld);
std::size_t toolForKey(std::span<const ToolRow> rows, uint16_t code);

}  // namespace bp::sprite
