#pragma once

#include "platform/Machine.h"
#include "shell/CommandLine.h"

namespace bp::shell {

struct EditorState;

// Runs Bitpaint once on the given machine: installs it, makes the input
// devices (the mouse driver reset) as happens before the entry point, then
// runs the entry point.
// Returns the process exit code. Every backend's main() and every whole-program
// test call this one function; `start` is what the command line asked for.
// The editor's state is the program's own, or `kept` when given: a caller
// that looks at it once the run is over, and destroys it while a machine
// and input devices are still installed.
int runProgram(platform::Machine& machine, const StartOptions& start = {}, EditorState* kept = nullptr);

// The entry point proper, on `state`: start-up, the editor, the closing screen.
int bitpaintMain(const StartOptions& start, EditorState& state);

// The entry point's set-up before the editor: the back buffer; without a
// mouse, false after saying so on standard output (the display untouched);
// otherwise the screen cleared, the video mode kept in the state and the
// graphics mode set, and the font made.
bool startUp(EditorState& state);

}  // namespace bp::shell
