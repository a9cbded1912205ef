#pragma once

#include <cstdint>

#include "shell/Command.h"

namespace bp::doc {
class Document;
}

namespace bp::shell {

struct EditorState;

// Copy Sprite: asks for the numbers and copies one frame over another.
Outcome copyCommand(EditorState& state);

// A whole-sprite operation (Clear, Color Fill, the scrolls, flips and Invert)
// of the document on its current sprite, given the current colour.
using SpriteOperation = void (*)(doc::Document& document, uint8_t colour);
// Closes the menu and runs the operation.
Outcome spriteCommand(EditorState& state, SpriteOperation operation);

// Take back the last step, or bring back the last one taken back (nothing
// when there is none). A step that left the current sprite alone changed
// another one: that one becomes current (on its page), so the change is in
// sight. The interface's colours are chosen again for a palette put back
// whole, as when it was opened; a colour edited stays as Edit Color left the
// screen.
void undoStep(EditorState& state);
void redoStep(EditorState& state);

Outcome gridOnCommand(EditorState& state);
Outcome gridOffCommand(EditorState& state);

}  // namespace bp::shell
