#pragma once

#include <vector>

#include "ui/Menu.h"

namespace bp::ui::test {

// The program's menus: titles and items, the blanks at the end of some items
// included.
inline const std::vector<Menu> kMenus {
    { "File", { "Open", "New", "Save", "Save As ", "Open Palette", "Save Palette", "Save Palette As ", "Exit" } },
    { "Bit-Map",
      { "Copy", "Clear", "Color Fill", "Scroll Left", "Scroll Right", "Scroll Up", "Scroll Down", "Flip Horizontal ",
        "Flip Vertical", "Invert" } },
    { "Colors", { "Edit Color" } },
    { "Animation", { "Quick Animate ", "Full Animate" } },
    { "Misc", { "Grid On", "Grid Off ", "View" } },
};

}  // namespace bp::ui::test
