#pragma once

#include <cstdint>

namespace bp::shell {

struct EditorState;

// Copy Sprite: asks for the numbers and copies one frame over another.
void copyCommand(EditorState& state);
// One of the whole-sprite operations 202 to 210 on the current sprite, then
// its thumbnail is redrawn. Other codes do nothing.
void bitmapCommand(EditorState& state, int16_t code);
void gridOnCommand(EditorState& state);
void gridOffCommand(EditorState& state);

}  // namespace bp::shell
