#pragma once

#include <cstdint>

namespace bp::shell {

// The commands of the menu bar (the menu table gives each its place and its
// handler), and a request to close the program.
enum class Command : int16_t {
    None,
    Open,
    New,
    Save,
    SaveAs,
    OpenPalette,
    SavePalette,
    SavePaletteAs,
    Exit,
    Copy,
    Clear,
    ColourFill,
    ScrollLeft,
    ScrollRight,
    ScrollUp,
    ScrollDown,
    FlipHorizontal,
    FlipVertical,
    Invert,
    EditColour,
    QuickAnimate,
    FullAnimate,
    GridOn,
    GridOff,
    View,
    // Not on the menus: a request to close the program (its window, a
    // signal), which the command loop answers with Exit's question.
    CloseRequest,
    // Not on the menus either: F1, the keys and mouse actions.
    Help,
    // Nor this: A, the set's named animations.
    Animations,
    // Nor this: K, colour cycling on the screen on or off.
    CycleColours,
    // Nor this: Shift+K, the form of the set's colour cycle ranges.
    Cycles,
    // Nor this: P, the preview in the sprite list on or off.
    Preview,
};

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
