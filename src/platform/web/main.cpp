#include <iostream>

#include "platform/WorkFolder.h"
#include "platform/web/WebMachine.h"
#include "shell/Program.h"

// The page mounts the browser's storage for the work folder at /work and
// puts the data files in /data before the program starts (site/page.js).
int main()
{
    // The first visit fills the work folder from the data files; a file
    // already there is never replaced.
    bp::platform::WorkFolder("/work", { "/data" }).enter(std::cerr);
    bp::platform::WebMachine machine;
    const int code = bp::shell::runProgram(machine);
    machine.ended(code);
    return code;
}
