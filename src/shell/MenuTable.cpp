#include "shell/MenuTable.h"

#include <cstring>

namespace bp::shell {

namespace {

// The blanks at the end of some items belong to them: they widen the menus.
constexpr std::array<const char*, MenuTable::kEntries> kMenuStrings = {
    "File", "Bit-Map", "Colors", "Animation", "Misc", "",
    "Open", "New", "Save", "Save As ", "Open Palette", "Save Palette", "Save Palette As ", "Exit", "",
    "Copy", "Clear", "Color Fill", "Scroll Left", "Scroll Right", "Scroll Up", "Scroll Down",
    "Flip Horizontal ", "Flip Vertical", "Invert", "",
    "Edit Color", "",
    "Quick Animate ", "Full Animate", "",
    "Grid On", "Grid Off ", "View", "",
};

}  // namespace

MenuTable::MenuTable()
{
    for (std::size_t i = 0; i < kEntries; ++i) {
        std::strncpy(m_strings[i].data(), kMenuStrings[i], kEntryBytes - 1);
        m_pointers[i] = m_strings[i].data();
    }
}

std::unique_ptr<MenuTable> buildMenuTable()
{
    return std::make_unique<MenuTable>();
}

}  // namespace bp::shell
