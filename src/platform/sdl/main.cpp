#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

#include "platform/WorkFolder.h"
#include "platform/sdl/SdlMachine.h"
#include "shell/Program.h"

namespace {

// Where the installed data files may be: beside the program in an installed
// tree (bin/../share/bitpaint, so that a moved installation works), then
// where the build installs them.
std::vector<std::filesystem::path> dataFolders()
{
    std::vector<std::filesystem::path> folders;
    if (char* base = SDL_GetBasePath()) {
        folders.push_back((std::filesystem::path(base) / ".." / "share" / "bitpaint").lexically_normal());
        SDL_free(base);
    }
    const std::filesystem::path installed = BITPAINT_INSTALL_DATA_DIR;
    if (folders.empty() || folders.front() != installed)
        folders.push_back(installed);
    return folders;
}

}  // namespace

int main()
{
    // A write past a file-size limit then fails like a full disk (and is
    // reported, the old file kept) instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // The program works in the current folder; a start from elsewhere (a
    // desktop menu) moves it to the user's folder first.
    bp::platform::WorkFolder(bp::platform::WorkFolder::userFolderIn(std::getenv("HOME")), dataFolders())
        .enter(std::cerr);
    bp::platform::SdlMachine machine;
    return bp::shell::runProgram(machine);
}
