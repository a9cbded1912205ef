#pragma once

#include <cstdint>

#include "shell/CommandLine.h"

namespace bp::shell {

struct EditorState;

// Builds the main screen (menus, dialogs, a blank sheet with the default
// palette, the sprite set and the editing widgets) and runs the command loop.
// A sheet and a palette named at the start are opened first, as Open and Open
// Palette would open them (a failure is told as they tell it, and the new set
// stays). 0 once the loop has ended with Exit; 1 when the main screen could
// not be built (the user has been told why).
int runEditor(EditorState& state, const StartOptions& start = {});

// Builds everything runEditor shows; false after telling the user why not.
bool buildMainScreen(EditorState& state);

// Polls and dispatches, carrying out each command chosen, until one ends
// with Quit.
void commandLoop(EditorState& state);

}  // namespace bp::shell
