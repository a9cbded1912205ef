#pragma once

#include <cstdint>

namespace bp::shell {

struct EditorState;

// Builds the main screen (menus, dialogs, a blank sheet with the default
// palette, the sprite set and the editing widgets) and runs the command loop.
// 0 once the loop has ended with Exit; 1 when the main screen could not be
// built (the user has been told why).
int runEditor(EditorState& state);

// Builds everything runEditor shows; false after telling the user why not.
bool buildMainScreen(EditorState& state);

// Polls and dispatches, carrying out each command chosen, until one ends
// with Quit.
void commandLoop(EditorState& state);

}  // namespace bp::shell
