#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace bp::shell {

// Where on the main screen a row of the key table acts: anywhere, or with
// the pointer over the pixel editor or over the palette picker.
enum class KeyPlace : uint8_t { Anywhere, Editor, Picker };

// What a row of the key table does.
enum class KeyAction : uint8_t {
    OpenMenu,       // the menu bar opens the menu of the Alt letter
    ToWidget,       // the widget under the pointer (the row's place) takes it
    TurnPage,       // the sprite list turns its page
    ReplaceColour,  // the colour under the cell cursor becomes the current one all over the sprite
    Fill,           // the area of one colour from the cell cursor (or the cell clicked)
    Line,           // a line from the last cell painted to the cell clicked
    OnionBefore,    // onion skin of the sprite before on or off
    OnionAfter,     // onion skin of the sprite after on or off
    Undo,           // with a Shift key held: Redo
    Redo,
    Help,           // the F1 panel
    Animations,     // the form of the set's named animations
    CycleColours,   // colour cycling on the screen on or off
    Cycles,         // the form of the set's colour cycle ranges
    Preview,        // the animation in the sprite list on or off
    ChooseTool,     // the pixel editor's tool for a plain click
    Mirror,         // the pixel editor's next mirror mode
    Copy,           // the selection's cells into the clipboard
    Cut,            // ... and then cleared to colour 0
    Paste,          // the clipboard floating at the cell cursor
    ClearSelection, // the selection's cells cleared to colour 0
    FlipLeftRight,  // the selection mirrored left to right
    FlipTopBottom,  // ... top to bottom
    Machine,        // the machine's own (full screen, screenshot): the program never sees it
};

// A key or mouse action of the main screen that is no menu item, with what
// the F1 panel says of it.
struct KeyRow {
    KeyPlace place;
    // As the F1 panel shows them.
    std::string_view keys;
    KeyAction action;
    // The key codes that do it (0 ends the list); none for a mouse action
    // and for the machine's own keys.
    std::array<uint16_t, 5> codes {};
    // The panel's lines: the first beside the keys, the others under it.
    std::array<std::string_view, 3> help {};

    bool takes(uint16_t code) const { return code != 0 && std::find(codes.begin(), codes.end(), code) != codes.end(); }
};

// Every row once, place by place (Anywhere, Editor, Picker), in the order
// the F1 panel lists them.
std::span<const KeyRow> keyRows();

// The row a key with `code` meets with the pointer at `place`: a row of that
// place or one of Anywhere; nullptr for none.
const KeyRow* keyRowFor(uint16_t code, KeyPlace place);

}  // namespace bp::shell
