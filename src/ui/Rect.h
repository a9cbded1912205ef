#pragma once

#include <cstdint>

namespace bp::ui {

// A rectangle by its inclusive corners: a widget's, a menu title's or an item's box.
struct Rect {
    int16_t x1 { 0 };
    int16_t y1 { 0 };
    int16_t x2 { 0 };
    int16_t y2 { 0 };

    // Whether (x, y) lies inside, borders included.
    bool contains(int16_t x, int16_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    bool operator==(const Rect&) const = default;
};

}  // namespace bp::ui
