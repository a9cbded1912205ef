/*
 * Turns command-line text into checked numbers, sizes and stored fields. readCommandLine matches
 * each argument to a CommandOption, gathers its values and hands them to that option's `take`,
 * which checks them and writes the field. The `take` functions made by storeIn and gridOptions
 * hold references to the caller's fields, so those fields must outlive the options. Fields are
 * written as the arguments are read, so a command line that fails late has already changed the
 * earlier ones.
 */
#include "export/OptionValues.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace bp::exporter {

std::optional<uint32_t> wholeNumber(std::string_view text)
{
    uint32_t value = 0;
    if (text.empty())
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An overflowing number sets the error, while "12x" parses as 12 with `end` left at the x, so
    // both tests are needed.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int16_t> numberIn(std::string_view text, uint32_t low, uint32_t high)
{
    const std::optional<uint32_t> value = wholeNumber(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    // The cast keeps the value only while `high` is at most 32767; the callers here pass 99 at
    // most.
    return static_cast<int16_t>(*value);
}

std::optional<SpriteSize> spriteSize(std::string_view text)
{
    // Splits at the first x: "16x24" gives 16 and 24, while "16x24x2" leaves "24x2" for the
    // height, which numberIn refuses.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const std::optional<int16_t> width = numberIn(text.substr(0, x), 2, 64);
    const std::optional<int16_t> height = numberIn(text.substr(x + 1), 2, 64);
    if (!width || !height)
        return std::nullopt;
    return SpriteSize { *width, *height };
}

std::function<bool(const std::string&, std::string&)> storeIn(std::string& field)
{
    // Holds the caller's string by reference and accepts every value, an empty one included.
    return [&field](const std::string& value, std::string&) {
        field = value;
        return true;
    };
}

std::vector<CommandOption> gridOptions(const GridFields& fields)
{
    std::vector<CommandOption> options;
    // Capturing `fields` copies the struct, but its members are references, so the writes still
    // land in the caller's variables after the struct itself is gone.
    options.push_back({ "--size", OptionTakes::Value, false, [fields](const std::string& value, std::string& error) {
                           const std::optional<SpriteSize> size = spriteSize(value);
                           if (!size) {
                               error = "bad size '" + value + "': give WxH, each side 2 to 64";
                               return false;
                           }
                           // Reached only when both sides are good, so a bad size leaves all three
                           // fields as they were.
                           fields.width = size->width;
                           fields.height = size->height;
                           fields.sizeGiven = true;
                           return true;
                       } });
    struct Number {
        std::string_view name;
        int16_t& field;
        uint32_t low;
        uint32_t high;
        const char* what;
        const char* range;
    };
    const Number numbers[] = {
        { "--count", fields.count, 1, 99, "count", "1 to 99" },
        { "--columns", fields.columns, 1, 99, "column count", "1 to 99" },
        { "--spacing", fields.spacing, 0, 64, "spacing", "0 to 64 pixels" },
        { "--margin", fields.margin, 0, 64, "margin", "0 to 64 pixels" },
    };
    for (const Number& number : numbers) {
        // `number` is captured by copy because the table ends with this function; its texts are
        // literals and its `field` still refers to the caller's variable.
        options.push_back({ number.name, OptionTakes::Value, false,
                            [number](const std::string& value, std::string& error) {
                                const std::optional<int16_t> read = numberIn(value, number.low, number.high);
                                if (!read) {
                                    error = "bad " + std::string(number.what) + " '" + value + "': give "
                                        + number.range;
                                    return false;
                                }
                                number.field = *read;
                                return true;
                            } });
    }
    return options;
}

bool readCommandLine(const std::vector<std::string>& arguments, const std::vector<CommandOption>& options,
                     std::string& file, std::string_view fileName, bool& help, std::string& error)
{
    // The value each option was first given, to name both when it comes again.
    std::map<std::string, std::string, std::less<>> given;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // Stops at once, so mistakes later in the line go unreported, though options before it
            // have already been stored.
            help = true;
            return true;
        }
        // Only two dashes mark an option here, so "-x" is taken as the file.
        if (!argument.starts_with("--")) {
            if (!file.empty()) {
                error = "one " + std::string(fileName) + " only: '" + argument + "' is a second";
                return false;
            }
            file = argument;
            continue;
        }
        // --name value or --name=value
        const std::size_t equals = argument.find('=');
        // Without an equals sign `equals` is npos and the whole argument is the name. Only the
        // first one splits, so a value may itself contain "=".
        const std::string name = argument.substr(0, equals);
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const CommandOption& o) { return o.name == name; });
        if (option == options.end()) {
            error = "unknown option " + name;
            return false;
        }

        std::vector<std::string> values;
        switch (option->takes) {
        case OptionTakes::Nothing:
            if (equals != std::string::npos) {
                error = name + " takes no value";
                return false;
            }
            // One empty value, so that the loop at the end calls `take` once for an option without
            // a value.
            values.emplace_back();
            break;
        case OptionTakes::Value:
            if (equals != std::string::npos) {
                values.push_back(argument.substr(equals + 1));
            } else if (i + 1 < arguments.size()) {
                // Takes the next argument whatever it looks like: "--count --size" makes "--size"
                // the value of --count, and "-h" here is no call for help.
                values.push_back(arguments[++i]);
            } else {
                error = name + " needs a value";
                return false;
            }
            break;
        case OptionTakes::Names:
            if (equals != std::string::npos)
                values.push_back(argument.substr(equals + 1));
            // "--name=A B C" gives A, B and C. A file written straight after the names is taken as
            // one more name, so it has to come before the option or after another one.
            while (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--"))
                values.push_back(arguments[++i]);
            if (values.empty()) {
                error = name + " needs at least one " + std::string(option->valueName);
                return false;
            }
            break;
        }

        std::string shown;
        for (const std::string& value : values)
            shown += (shown.empty() ? "" : " ") + value;
        // Checked before any `take` runs, so a repeat cannot overwrite the first value. "--size
        // 16x16 --size 8x8" ends with "--size is given twice ('16x16' and '8x8'): give it once".
        if (const auto before = given.find(name); before != given.end() && !option->repeatable) {
            error = name + " is given twice";
            if (option->takes != OptionTakes::Nothing)
                error += " ('" + before->second + "' and '" + shown + "')";
            error += ": give it once";
            return false;
        }
        given.emplace(name, shown);
        // Values go in one by one; when one is refused, those before it stay taken.
        for (const std::string& value : values) {
            if (!option->take(value, error))
                return false;
        }
    }
    return true;
}

}  // namespace bp::exporter
