#include <csignal>

#include "platform/sdl/SdlMachine.h"
#include "shell/Program.h"

int main()
{
    // A write past a file-size limit then fails like a full disk (and is
    // reported, the old file kept) instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    bp::platform::SdlMachine machine;
    return bp::shell::runProgram(machine);
}
