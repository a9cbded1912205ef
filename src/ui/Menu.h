#pragma once

#include <string>
#include <vector>

namespace bp::ui {

// One pull-down menu of the menu bar: its title and its items, top to
// bottom. Blanks at the end of an item belong to it (they widen the menu).
struct Menu {
    std::string title {};
    std::vector<std::string> items {};
};

}  // namespace bp::ui
