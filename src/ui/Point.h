#pragma once

#include <cstdint>

namespace bp::ui {

// A pixel of the screen.
struct Point {
    int16_t x { 0 };
    int16_t y { 0 };
};

}  // namespace bp::ui
