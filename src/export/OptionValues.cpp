#include "export/OptionValues.h"

#include <charconv>

namespace bp::exporter {

std::optional<uint32_t> wholeNumber(std::string_view text)
{
    uint32_t value = 0;
    if (text.empty())
        return std::nullopt;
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
    return static_cast<int16_t>(*value);
}

std::optional<SpriteSize> spriteSize(std::string_view text)
{
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const std::optional<int16_t> width = numberIn(text.substr(0, x), 2, 64);
    const std::optional<int16_t> height = numberIn(text.substr(x + 1), 2, 64);
    if (!width || !height)
        return std::nullopt;
    return SpriteSize { *width, *height };
}

bool optionValue(const std::vector<std::string>& arguments, std::size_t& i, std::string& name, std::string& value)
{
    // --name value or --name=value
    name = arguments[i];
    value.clear();
    const std::size_t equals = name.find('=');
    if (equals != std::string::npos) {
        value = name.substr(equals + 1);
        name.resize(equals);
        return true;
    }
    if (i + 1 < arguments.size()) {
        value = arguments[++i];
        return true;
    }
    return false;
}

}  // namespace bp::exporter
