#pragma once

#include <cstdint>

namespace bp::ui {

// The three colours of a raised or sunken panel: its face, and the light and
// dark strokes of its border.
struct Colours {
    int16_t face { 7 };
    int16_t light { 15 };
    int16_t dark { 8 };
};

}  // namespace bp::ui
