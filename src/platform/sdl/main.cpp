#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/WorkFolder.h"
#include "platform/sdl/SdlMachine.h"
#include "shell/CommandLine.h"
#include "shell/Program.h"

namespace {

// Where the installed data files may be: beside the program in an installed
// tree (bin/../share/bitpaint, so that a moved installation works), in the
// program's own folder (a build's run folder, which holds them beside the
// program), then where the build installs them.
std::vector<std::filesystem::path> dataFolders()
{
    std::vector<std::filesystem::path> folders;
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path programFolder = std::filesystem::path(base).parent_path();
        SDL_free(base);
        folders.push_back((programFolder / ".." / "share" / "bitpaint").lexically_normal());
        folders.push_back(programFolder);
    }
    const std::filesystem::path installed = BITPAINT_INSTALL_DATA_DIR;
    if (std::ranges::find(folders, installed) == folders.end())
        folders.push_back(installed);
    return folders;
}

// The names of the data files (BITPAINT_DATA_FILES: "DEFAULT.PAL:MANUAL.DOC:...").
std::vector<std::string> dataFiles()
{
    std::vector<std::string> names;
    std::string_view all = BITPAINT_DATA_FILES;
    while (!all.empty()) {
        const std::size_t colon = std::min(all.find(':'), all.size());
        names.emplace_back(all.substr(0, colon));
        all.remove_prefix(std::min(colon + 1, all.size()));
    }
    return names;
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
    bp::platform::WorkFolder(bp::platform::WorkFolder::userFolderIn(std::getenv("HOME")), dataFolders(), dataFiles())
        .enter(std::cerr);
    if (!startFolder.empty())
        bp::shell::anchorStartPaths(start, startFolder, std::filesystem::current_path(error));
    bp::platform::SdlMachine machine;
    return bp::shell::runProgram(machine, start);
}
