#pragma once

#include <cstdint>

namespace bp::shell {

// The commands of the menu bar, valued menu number * 100 + item number (both
// from 1), as the bar reports a choice.
enum class Command : int16_t {
    None = 0,
    Open = 101,
    New = 102,
    Save = 103,
    SaveAs = 104,
    OpenPalette = 105,
    SavePalette = 106,
    SavePaletteAs = 107,
    Exit = 108,
    Copy = 201,
    Clear = 202,
    ColourFill = 203,
    ScrollLeft = 204,
    ScrollRight = 205,
    ScrollUp = 206,
    ScrollDown = 207,
    FlipHorizontal = 208,
    FlipVertical = 209,
    Invert = 210,
    EditColour = 301,
    QuickAnimate = 401,
    FullAnimate = 402,
    GridOn = 501,
    GridOff = 502,
    View = 503,
    // Not on the menus: a request to close the program (its window, a
    // signal), which the command loop answers with Exit's question.
    CloseRequest = -1,
};

// The command chosen as item `item` of menu `menu` (both from 1; 0, 0 for none).
constexpr Command menuCommand(int16_t menu, int16_t item)
{
    return static_cast<Command>(menu * 100 + item);
}

// How a command ended: carried out; withdrawn (cancelled, refused or failed,
// so nothing the user asked for happened); the program is to end; or a
// request to close the program ended one of its dialogs, messages or views,
// and the command was left there with nothing of it done after that point
// (the command loop then asks "Save File?").
enum class [[nodiscard]] Outcome : uint8_t {
    Done,
    Withdrawn,
    Quit,
    Closed,
};

}  // namespace bp::shell
