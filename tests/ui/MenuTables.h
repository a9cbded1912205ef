#pragma once

namespace bp::ui::test {

// The program's menu table: titles, an empty string, then each menu's items
// followed by an empty string.
inline constexpr const char* kMenuTable[] {
    "File", "Bit-Map", "Colors", "Animation", "Misc", "",
    "Open", "New", "Save", "Save As ", "Open Palette", "Save Palette", "Save Palette As ", "Exit", "",
    "Copy", "Clear", "Color Fill", "Scroll Left", "Scroll Right", "Scroll Up", "Scroll Down", "Flip Horizontal ",
    "Flip Vertical", "Invert", "",
    "Edit Color", "",
    "Quick Animate ", "Full Animate", "",
    "Grid On", "Grid Off ", "View", "",
};

}  // namespace bp::ui::test
