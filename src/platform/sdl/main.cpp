#include "platform/sdl/SdlMachine.h"
#include "shell/Program.h"

int main()
{
    bp::platform::SdlMachine machine;
    return bp::shell::runProgram(machine);
}
