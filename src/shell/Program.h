#pragma once

#include "platform/Machine.h"

namespace bp::shell {

// Runs Bitpaint once on the given machine: installs it, makes the input
// devices (the mouse driver reset) as happens before the entry point, then
// runs the entry point.
// Returns the process exit code. Every backend's main() and every whole-program
// test call this one function.
int runProgram(platform::Machine& machine);

// The entry point proper: start-up, the editor, the closing screen.
int bitpaintMain();

}  // namespace bp::shell
