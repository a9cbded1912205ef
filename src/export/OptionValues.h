#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bp::exporter {

// The values the companion commands' options take, and their command lines,
// read the same way by both.

// A whole decimal number without sign, blanks or anything else around it.
std::optional<uint32_t> wholeNumber(std::string_view text);

// A whole number from `low` to `high`.
std::optional<int16_t> numberIn(std::string_view text, uint32_t low, uint32_t high);

struct SpriteSize {
    int16_t width { 0 };
    int16_t height { 0 };
};

// WxH, each side 2 to 64 as in the editor.
std::optional<SpriteSize> spriteSize(std::string_view text);

// What an option takes after its name.
enum class OptionTakes : uint8_t {
    Nothing,  // --name
    Value,    // --name VALUE or --name=VALUE
    Names,    // --name A B C ...: every argument up to the next option
};

// One option of a command. `take` is given the value (each name, for
// Names) and returns false after setting the error; `valueName` names what a
// Names option needs at least one of.
struct CommandOption {
    std::string_view name;
    OptionTakes takes { OptionTakes::Value };
    bool repeatable { false };
    std::function<bool(const std::string& value, std::string& error)> take;
    std::string_view valueName { "value" };
};

// A `take` that keeps the value in `field`.
std::function<bool(const std::string&, std::string&)> storeIn(std::string& field);

// The sprite grid's options, which both commands take alike: --size,
// --count, --columns, --spacing and --margin into the fields given.
struct GridFields {
    int16_t& width;
    int16_t& height;
    bool& sizeGiven;
    int16_t& count;
    int16_t& columns;
    int16_t& spacing;
    int16_t& margin;
};
std::vector<CommandOption> gridOptions(const GridFields& fields);

// Reads a command line (program name first): --help or -h sets `help` and
// ends the reading; the one argument that is no option goes to `file`
// (`fileName` says what it is, for the message when a second comes). False,
// with the error, on an unknown option, a missing value, an option given
// twice that is not repeatable, or what a `take` refuses.
bool readCommandLine(const std::vector<std::string>& arguments, const std::vector<CommandOption>& options,
                     std::string& file, std::string_view fileName, bool& help, std::string& error);

}  // namespace bp::exporter
