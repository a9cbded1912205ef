/*
 * Turns the arguments into a CommandLine in one pass from left to right, and makes its file names
 * usable from the work folder. parseCommandLine stops at the first error, --help or --version;
 * whatever follows is not looked at. It checks the form of the line and touches no file.
 * anchorStartPaths is a separate step, for the options once both folders are known.
 */
#include "shell/CommandLine.h"

#include <system_error>

namespace bp::shell {

namespace {

// The value of `--name value` or `--name=value`; false when none follows.
bool takeValue(const std::vector<std::string>& arguments, std::size_t& i, std::string& name, std::string& value)
{
    // Cuts name back to the bare option, so the caller can compare it whole, and splits at the
    // first = only: --palette=a=b.pal gives the value a=b.pal. In the other form i moves onto the
    // value, so that the caller's loop does not read it again as an argument.
    const std::size_t equals = name.find('=');
    if (equals != std::string::npos) {
        value = name.substr(equals + 1);
        name.resize(equals);
        return true;
    }
    if (i + 1 >= arguments.size())
        return false;
    value = arguments[++i];
    return true;
}

std::string anchored(const std::string& name, const std::filesystem::path& startFolder,
                     const std::filesystem::path& workFolder)
{
    // An empty name means none was given; joined to the folder it would turn into a path.
    if (name.empty())
        return name;
    // The join keeps an absolute name as it is. With startFolder /art/new, ../A.PCX becomes
    // /art/A.PCX, then plain A.PCX if the work folder is /art.
    const std::filesystem::path whole = (startFolder / name).lexically_normal();
    std::error_code error;
    // Asks the file system, so two spellings of one folder match. If a folder does not exist the
    // answer is false, without a throw, and the whole path is returned.
    if (std::filesystem::equivalent(whole.parent_path(), workFolder, error))
        return whole.filename().string();
    return whole.string();
}

}  // namespace

std::string commandLineUsage()
{
    return "usage: bitpaint [SHEET.PCX [--size WxH] [--count N]] [--palette FILE] [--skip-intro]\n"
           "       bitpaint --help | --version\n"
           "  SHEET.PCX      open this sheet at the start, as File > Open would\n"
           "  --size WxH     its sprites' width and height (default: 24x24)\n"
           "  --count N      how many sprites it holds (default: 60)\n"
           "  --palette FILE load this palette at the start, as File > Open Palette would\n"
           "  --skip-intro   go straight to the editor (the data files are still checked)\n";
}

std::string versionLine() { return std::string("bitpaint ") + BITPAINT_VERSION + "\n"; }

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    StartOptions& options = line.options;
    auto refuse = [&line](std::string error) {
        line.action = CommandLineAction::Usage;
        line.error = std::move(error);
        return line;
    };
    bool sizesGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (optionsEnded || argument.empty() || argument == "-" || argument[0] != '-') {
            if (!options.sheet.empty())
                return refuse("one sheet only: '" + argument + "' is a second");
            options.sheet = argument;
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            line.action = CommandLineAction::Help;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandLineAction::Version;
            return line;
        }
        if (argument == "--skip-intro") {
            options.skipIntro = true;
            continue;
        }
        std::string name = argument;
        std::string value;
        // The prefix test lets in --size=32x16 as well as --size. It also takes a value for
        // --sizes, which then matches no name below and is refused as unknown.
        if (name.starts_with("--size") || name.starts_with("--count") || name.starts_with("--palette")) {
            if (!takeValue(arguments, i, name, value))
                return refuse(name + " needs a value");
        }
        if (name == "--size") {
            // Split at the x only: the numbers are checked as the Open
            // dialog checks its fields, and told in the editor as it tells.
            const std::size_t x = value.find_first_of("xX");
            if (x == std::string::npos || x == 0 || x + 1 == value.size())
                return refuse("bad size '" + value + "': give WxH");
            options.widthText = value.substr(0, x);
            options.heightText = value.substr(x + 1);
            sizesGiven = true;
        } else if (name == "--count") {
            options.countText = value;
            sizesGiven = true;
        } else if (name == "--palette") {
            // Reached by --palette= with nothing after it; an empty palette would otherwise read
            // as none given.
            if (value.empty())
                return refuse("--palette needs a file name");
            options.palette = value;
        } else {
            return refuse("unknown option " + name);
        }
    }
    // Asked only after the loop, as these options may come before the sheet's name.
    if (sizesGiven && options.sheet.empty())
        return refuse("--size and --count belong to a sheet: give its name too");
    return line;
}

void anchorStartPaths(StartOptions& options, const std::filesystem::path& startFolder,
                      const std::filesystem::path& workFolder)
{
    options.sheet = anchored(options.sheet, startFolder, workFolder);
    options.palette = anchored(options.palette, startFolder, workFolder);
}

}  // namespace bp::shell
