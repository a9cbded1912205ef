#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bp::exporter {

// The values the companion commands' options take, read the same way by both.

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

// The sprite grid's options, which both commands read alike: --size, --count,
// --columns and --spacing into the fields given. Nothing when `name` is
// none of them; false, with `error` naming the fault, for a bad value.
struct GridFields {
    int16_t& width;
    int16_t& height;
    bool& sizeGiven;
    int16_t& count;
    int16_t& columns;
    int16_t& spacing;
};
std::optional<bool> readGridOption(std::string_view name, const std::string& value, const GridFields& fields,
                                   std::string& error);

// Splits argument i (and, when it holds no '=', the one after it) into an
// option's name and value, moving i past what it took. False when the value
// is missing.
bool optionValue(const std::vector<std::string>& arguments, std::size_t& i, std::string& name, std::string& value);

}  // namespace bp::exporter
