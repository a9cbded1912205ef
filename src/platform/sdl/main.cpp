#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/WorkFolder.h"
#include "platform/sdl/SdlMachine.h"
#include "shell/CommandLine.h"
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

int main(int argc, char** argv)
{
    const bp::shell::CommandLine line = bp::shell::parseCommandLine(std::vector<std::string>(argv, argv + argc));
    switch (line.action) {
    case bp::shell::CommandLineAction::Help:
        std::cout << bp::shell::commandLineUsage();
        return 0;
    case bp::shell::CommandLineAction::Version:
        std::cout << bp::shell::versionLine();
        return 0;
    case bp::shell::CommandLineAction::Usage:
        std::cerr << "bitpaint: " << line.error << '\n' << bp::shell::commandLineUsage();
        return 2;
    case bp::shell::CommandLineAction::Run:
        break;
    }
    bp::shell::StartOptions start = line.options;
    std::error_code error;
    const std::filesystem::path startFolder = std::filesystem::current_path(error);

    // A write past a file-size limit then fails like a full disk (and is
    // reported, the old file kept) instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // The program works in the current folder; a start from elsewhere (a
    // desktop menu) moves it to the user's folder first.
    bp::platform::WorkFolder(bp::platform::WorkFolder::userFolderIn(std::getenv("HOME")), dataFolders())
        .enter(std::cerr);
    if (!startFolder.empty())
        bp::shell::anchorStartPaths(start, startFolder, std::filesystem::current_path(error));
    bp::platform::SdlMachine machine;
    return bp::shell::runProgram(machine, start);
}
