#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bp::shell {

// What the editor is asked to do as it starts, from its command line. The
// sizes are kept as typed: they go through the Open dialog's own checks, so a
// bad one is told in the editor exactly as Open tells it.
struct StartOptions {
    // Empty: the editor starts with a new set.
    std::string sheet {};
    // Empty: the Open dialog's defaults (the new set's sizes).
    std::string widthText {};
    std::string heightText {};
    std::string countText {};
    // Empty: the new set keeps DEFAULT.PAL's colours.
    std::string palette {};
    // The data files are checked as always, but neither animation plays.
    bool skipIntro { false };
};

enum class CommandLineAction {
    Run,
    Help,
    Version,
    // Something on the line could not be taken: `error` says what.
    Usage,
};

struct CommandLine {
    CommandLineAction action { CommandLineAction::Run };
    StartOptions options {};
    std::string error {};
};

// Reads the command line (program name first).
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The usage text, for --help and after a command-line error.
std::string commandLineUsage();

// The line --version prints.
std::string versionLine();

// Names on the command line are the user's, given from the folder the program
// was started in; the program then works in its work folder. Each name is
// made to lead from there to the same file: a plain name when the file is in
// the work folder (as the Open dialog would show it), its whole path
// otherwise.
void anchorStartPaths(StartOptions& options, const std::filesystem::path& startFolder,
                      const std::filesystem::path& workFolder);

}  // namespace bp::shell
