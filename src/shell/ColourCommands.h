#pragma once

#include "shell/Command.h"

namespace bp::shell {

struct EditorState;

// Edit Color: the colour editor on the current colour of the document's
// palette. Done when OK kept the edited colour, Withdrawn when it was put back.
Outcome editColourCommand(EditorState& state);

}  // namespace bp::shell
