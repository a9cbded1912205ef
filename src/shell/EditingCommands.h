#pragma once

#include <cstdint>

#include "shell/Command.h"

namespace bp::sprite {
class PixelEditor;
}

namespace bp::shell {

struct EditorState;

// Copy Sprite: asks for the numbers and copies one frame over another.
Outcome copyCommand(EditorState& state);

// A whole-sprite operation (Clear, Color Fill, the scrolls, flips and Invert)
// on the pixel editor's sprite, given the current colour.
using SpriteOperation = void (*)(sprite::PixelEditor& editor, uint8_t colour);
// Closes the menu, runs the operation on the current sprite and redraws its
// thumbnail.
Outcome spriteCommand(EditorState& state, SpriteOperation operation);

Outcome gridOnCommand(EditorState& state);
Outcome gridOffCommand(EditorState& state);

}  // namespace bp::shell
