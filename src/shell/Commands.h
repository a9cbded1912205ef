#pragma once

#include "shell/Command.h"

namespace bp::shell {

struct EditorState;

// Carries out one command through the menu table's entry for it and returns
// how it ended; a command on no menu is Done without doing anything. Whoever
// asks, the command behaves the same.
Outcome carryOutCommand(EditorState& state, Command command);

}  // namespace bp::shell
