#pragma once

#include <cstdint>

#include "input/Event.h"
#include "shell/Command.h"

namespace bp::ui {
class MenuBar;
class Region;
}  // namespace bp::ui
namespace bp::sprite {
class PixelEditor;
class PalettePicker;
class SpriteList;
}  // namespace bp::sprite

namespace bp::shell {

class EditRecorder;

// True when the pointer (at the event's poll) lies strictly inside the widget's rectangle: its
// border rows and columns do not count.
bool pointerInside(const ui::Region& widget, const input::Event& event);

// Routes one polled event to the widget it belongs to and returns the command
// chosen on the menu bar (Command::None for none). Mouse events (and polls without an
// event) also decide whether the pointer is shown: it is hidden over the pixel
// editor, which marks the cell under it instead. A left press that closes the
// open menu (or a drag that leaves it) is spent until the button is released.
// A key does what its menu item (MenuEntries.h) or its row of the key table
// (KeyTable.h) says. With a `recorder`, every edit the event makes in the
// pixel editor is recorded as a step of the document's history, and the undo
// and redo keys act on it.
Command dispatchEvent(sprite::PixelEditor& editor, sprite::PalettePicker& picker, sprite::SpriteList& spriteList,
                      ui::MenuBar& menuBar, const input::Event& event, EditRecorder* recorder = nullptr);

}  // namespace bp::shell
