#pragma once

#include <cstdint>
#include <string_view>

namespace bp::ui {

// Where a caption stands on its panel, across and down.
enum class HAlign : uint8_t { Centre, Left, Right };
enum class VAlign : uint8_t { Centre, Top, Bottom };

// A one-line text on a panel: the text, its colour and where it stands.
struct Caption {
    std::string_view text {};
    int16_t colour { 1 };
    HAlign hAlign { HAlign::Centre };
    VAlign vAlign { VAlign::Centre };
};

}  // namespace bp::ui
