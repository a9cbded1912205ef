/*
 * Splits options from their values and turns the text into checked numbers. The parsers build on
 * each other: wholeNumber is strict about form, numberIn adds a range, and spriteSize and
 * readGridOption rely on numberIn. Bad input comes back as an empty optional or false, and a field
 * is written only once its whole value has passed.
 */
#include "export/OptionValues.h"

#include <charconv>

namespace bp::exporter {

std::optional<uint32_t> wholeNumber(std::string_view text)
{
    uint32_t value = 0;
    if (text.empty())
        return std::nullopt;
    // For an unsigned type from_chars takes neither sign nor leading blanks, and it reports
    // overflow. It stops quietly at the first other character, so "12a" is caught only by
    // comparing `end`.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int16_t> numberIn(std::string_view text, uint32_t low, uint32_t high)
{
    const std::optional<uint32_t> value = wholeNumber(text);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    // The cast keeps the value only while `high` is at most 32767; the largest passed in this file
    // is 99.
    return static_cast<int16_t>(*value);
}

std::optional<SpriteSize> spriteSize(std::string_view text)
{
    // Splits at the first x only: "16x16x2" leaves "16x2" as the height, which numberIn refuses.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const std::optional<int16_t> width = numberIn(text.substr(0, x), 2, 64);
    const std::optional<int16_t> height = numberIn(text.substr(x + 1), 2, 64);
    if (!width || !height)
        return std::nullopt;
    return SpriteSize { *width, *height };
}

std::optional<bool> readGridOption(std::string_view name, const std::string& value, const GridFields& fields,
                                   std::string& error)
{
    if (name == "--size") {
        const std::optional<SpriteSize> size = spriteSize(value);
        if (!size) {
            error = "bad size '" + value + "': give WxH, each side 2 to 64";
            return false;
        }
        fields.width = size->width;
        fields.height = size->height;
        fields.sizeGiven = true;
        return true;
    }
    struct Number {
        std::string_view name;
        int16_t& field;
        uint32_t low;
        uint32_t high;
        const char* what;
        const char* range;
    };
    // The range is held both as numbers and as text for the message, so the two must be changed
    // together.
    const Number numbers[] = {
        { "--count", fields.count, 1, 99, "count", "1 to 99" },
        { "--columns", fields.columns, 1, 99, "column count", "1 to 99" },
        { "--spacing", fields.spacing, 0, 64, "spacing", "0 to 64 pixels" },
    };
    for (const Number& number : numbers) {
        if (name != number.name)
            continue;
        const std::optional<int16_t> read = numberIn(value, number.low, number.high);
        if (!read) {
            error = "bad " + std::string(number.what) + " '" + value + "': give " + number.range;
            return false;
        }
        number.field = *read;
        return true;
    }
    return std::nullopt;
}

bool optionValue(const std::vector<std::string>& arguments, std::size_t& i, std::string& name, std::string& value)
{
    // --name value or --name=value
    name = arguments[i];
    value.clear();
    // Only the first '=' splits, so "--palette=a=b" has the value "a=b". "--sheet=" counts as
    // given, with an empty value.
    const std::size_t equals = name.find('=');
    if (equals != std::string::npos) {
        value = name.substr(equals + 1);
        name.resize(equals);
        return true;
    }
    if (i + 1 < arguments.size()) {
        // The next argument is taken even if it starts with "--"; moving `i` keeps the caller from
        // reading it again.
        value = arguments[++i];
        return true;
    }
    return false;
}

}  // namespace bp::exporter
