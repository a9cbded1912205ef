#pragma once

#include <cstdint>

#include "input/Event.h"
#include "shell/Command.h"

namespace bp::ui {
class Region;
}  // namespace bp::ui

namespace bp::shell {

struct EditorState;

// True when the pointer (at the event's poll) lies strictly inside the widget's rectangle: its
// border rows and columns do not count.
bool pointerInside(const ui::Region& widget, const input::Event& event);

// Routes one polled event to the widget it belongs to and returns the command
// chosen on the menu bar (Command::None for none). Mouse events (and polls without an
// event) also decide whether the pointer is shown: it is hidden over the pixel
// editor, which marks the cell under it instead. A left press that closes the
// open menu (or a drag that leaves it) is spent until the button is released.
// A key does what its menu item (MenuEntries.h) or its row of the key table
// (KeyTable.h) says. The document records every edit the event makes as a
// step of its history (a paint stroke ends here when the left button is up),
// and the undo and redo keys act on it.
Command dispatchEvent(EditorState& state, const input::Event& event);

}  // namespace bp::shell
