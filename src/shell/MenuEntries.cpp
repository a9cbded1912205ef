/*
 * Holds the menu bar as one constant table and answers lookups over it. Each row ties a menu title
 * and label to a command and the function that runs it, so the bar's menus, the numbering of
 * choices and the key shortcuts all come from the same rows. Menus have no record of their own: a
 * change of title from one row to the next starts a new one, so the order of the rows decides what
 * the bar shows and which command a choice yields.
 */
#include "shell/MenuEntries.h"

#include <array>

#include "platform/KeyCodes.h"
#include "shell/AnimationCommands.h"
#include "shell/ColourCommands.h"
#include "shell/EditingCommands.h"
#include "shell/FileCommands.h"
#include "shell/OpenNewCommands.h"
#include "doc/BitmapOperations.h"
#include "doc/Document.h"

namespace bp::shell {

namespace {

// A Bit-Map command: one of the whole-sprite operations on the current sprite.
template <void (*Operation)(doc::FrameBlock)>
Outcome onSprite(EditorState& state)
{
    // Operation is a template argument, so the lambda needs no capture and each instantiation is a
    // plain function that fits the run field of a row.
    return spriteCommand(state, [](doc::Document& document, uint8_t) { document.operateOnSprite(Operation); });
}

Outcome clearCommand(EditorState& state)
{
    // Colour 0 is fixed here; the colour that spriteCommand hands over is ignored.
    return spriteCommand(state, [](doc::Document& document, uint8_t) { document.fillSprite(0); });
}

Outcome colourFillCommand(EditorState& state)
{
    return spriteCommand(state, [](doc::Document& document, uint8_t colour) { document.fillSprite(colour); });
}

// Keep the rows of one menu together: a title that came back later would make a second menu and
// shift the numbers commandAt counts. Rows without a key keep key 0.
constexpr std::array kEntries = {
    MenuEntry { "File", "Open", Command::Open, openCommand },
    MenuEntry { "File", "New", Command::New, newCommand },
    MenuEntry { "File", "Save", Command::Save, saveCommand, platform::key::CtrlS, "Ctrl+S", "Save" },
    MenuEntry { "File", "Save As ", Command::SaveAs, saveAsCommand },
    MenuEntry { "File", "Open Palette", Command::OpenPalette, openPaletteCommand },
    MenuEntry { "File", "Save Palette", Command::SavePalette, savePaletteCommand },
    MenuEntry { "File", "Save Palette As ", Command::SavePaletteAs, savePaletteCommand },
    MenuEntry { "File", "Exit", Command::Exit, exitCommand, platform::key::AltX, "Alt+X", "Exit" },
    MenuEntry { "Bit-Map", "Copy", Command::Copy, copyCommand },
    MenuEntry { "Bit-Map", "Clear", Command::Clear, clearCommand },
    MenuEntry { "Bit-Map", "Color Fill", Command::ColourFill, colourFillCommand },
    MenuEntry { "Bit-Map", "Scroll Left", Command::ScrollLeft, onSprite<&doc::scrollLeft> },
    MenuEntry { "Bit-Map", "Scroll Right", Command::ScrollRight, onSprite<&doc::scrollRight> },
    MenuEntry { "Bit-Map", "Scroll Up", Command::ScrollUp, onSprite<&doc::scrollUp> },
    MenuEntry { "Bit-Map", "Scroll Down", Command::ScrollDown, onSprite<&doc::scrollDown> },
    MenuEntry { "Bit-Map", "Flip Horizontal ", Command::FlipHorizontal, onSprite<&doc::flipHorizontal> },
    MenuEntry { "Bit-Map", "Flip Vertical", Command::FlipVertical, onSprite<&doc::flipVertical> },
    MenuEntry { "Bit-Map", "Invert", Command::Invert, onSprite<&doc::invertFrame> },
    MenuEntry { "Colors", "Edit Color", Command::EditColour, editColourCommand },
    MenuEntry { "Animation", "Quick Animate ", Command::QuickAnimate, quickAnimateCommand },
    MenuEntry { "Animation", "Full Animate", Command::FullAnimate, fullAnimateCommand },
    MenuEntry { "Misc", "Grid On", Command::GridOn, gridOnCommand },
    MenuEntry { "Misc", "Grid Off ", Command::GridOff, gridOffCommand },
    MenuEntry { "Misc", "View", Command::View, viewCommand },
};

}  // namespace

// The span views static storage, so it and pointers to its rows stay valid for the whole run.
std::span<const MenuEntry> menuEntries() { return kEntries; }

std::vector<ui::Menu> barMenus()
{
    std::vector<ui::Menu> menus;
    for (const MenuEntry& entry : kEntries) {
        // The empty test must come first, since back() needs an element.
        if (menus.empty() || menus.back().title != entry.menu)
            menus.push_back(ui::Menu { std::string(entry.menu), {} });
        menus.back().items.emplace_back(entry.label);
    }
    return menus;
}

Command commandAt(int16_t menu, int16_t item)
{
    int16_t menuNumber = 0;
    int16_t itemNumber = 0;
    std::string_view current {};
    for (const MenuEntry& entry : kEntries) {
        // The first row's title differs from the empty start value, so counting begins at menu 1.
        // For menu 2, item 3, "Copy" resets the item count, then "Clear" and "Color Fill" bring it
        // to 3, giving ColourFill.
        if (entry.menu != current) {
            current = entry.menu;
            ++menuNumber;
            itemNumber = 0;
        }
        ++itemNumber;
        if (menuNumber == menu && itemNumber == item)
            return entry.command;
    }
    // Reached for numbers past the end, and for zero or negative ones, as both counts are at least
    // 1 when compared.
    return Command::None;
}

const MenuEntry* entryOf(Command command)
{
    for (const MenuEntry& entry : kEntries) {
        if (entry.command == command)
            return &entry;
    }
    return nullptr;
}

const MenuEntry* entryForKey(uint16_t code)
{
    for (const MenuEntry& entry : kEntries) {
        // Without the test for 0, a code of 0 would match the first row that has no key, "Open".
        if (entry.key != 0 && entry.key == code)
            return &entry;
    }
    return nullptr;
}

}  // namespace bp::shell
