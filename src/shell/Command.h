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
};

// The command chosen as item `item` of menu `menu` (both from 1; 0, 0 for none).
constexpr Command menuCommand(int16_t menu, int16_t item)
{
    return static_cast<Command>(menu * 100 + item);
}

// How a command ended: carried out; withdrawn (cancelled, refused or failed,
// so nothing the user asked for happened); or the program is to end.
enum class [[nodiscard]] Outcome : uint8_t {
    Done,
    Withdrawn,
    Quit,
};

}  // namespace bp::shell
