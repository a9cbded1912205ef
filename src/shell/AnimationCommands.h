#pragma once

#include "shell/Command.h"

namespace bp::shell {

struct EditorState;

// Quick Animate: asks for a sequence and plays it in the middle of the screen
// until Esc, with the speed keys listed in a panel beneath.
Outcome quickAnimateCommand(EditorState& state);
// Full Animate: asks for the left, right, up, down and stop sequences and
// lets the user steer the sprite about the screen until Esc.
Outcome fullAnimateCommand(EditorState& state);

}  // namespace bp::shell
