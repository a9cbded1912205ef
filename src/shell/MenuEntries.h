#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "shell/Command.h"
#include "ui/Menu.h"

namespace bp::shell {

struct EditorState;

// One item of the menu bar: the menu it stands in (by its title), its label
// (blanks at the end belong to it: they widen the menu), the command it
// chooses and what carries that command out; for an item with a key of its
// own on the main screen, the key, its name and the F1 panel's line for it.
struct MenuEntry {
    std::string_view menu;
    std::string_view label;
    Command command;
    Outcome (*run)(EditorState& state);
    uint16_t key { 0 };
    std::string_view keyName {};
    std::string_view help {};
};

// Every item of the menu bar once, menu by menu and each menu's items top to
// bottom; the menus stand on the bar in the order they first come.
std::span<const MenuEntry> menuEntries();

// The menus of the bar, as the table holds them.
std::vector<ui::Menu> barMenus();

// The command of item `item` of menu `menu` (both from 1, as the bar reports
// a choice); Command::None for none.
Command commandAt(int16_t menu, int16_t item);

// The entry that chooses `command`; nullptr for a command on no menu.
const MenuEntry* entryOf(Command command);

// The entry whose key has `code`; nullptr for none.
const MenuEntry* entryForKey(uint16_t code);

}  // namespace bp::shell
