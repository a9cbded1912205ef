#pragma once

#include <cstdint>
#include <string_view>

namespace bp::ui {

// Caption alignments; any other value centres.
namespace align {
constexpr int16_t Centre = 0;
constexpr int16_t Left = 1;    // horizontal
constexpr int16_t Right = 2;   // horizontal
constexpr int16_t Top = 1;     // vertical
constexpr int16_t Bottom = 2;  // vertical
}  // namespace align

// A one-line text on a panel: the text, its colour and where it stands.
struct Caption {
    std::string_view text {};
    int16_t colour { 1 };
    int16_t hAlign { align::Centre };
    int16_t vAlign { align::Centre };
};

}  // namespace bp::ui
