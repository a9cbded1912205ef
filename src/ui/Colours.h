#pragma once

#include <cstdint>

namespace bp::ui {

// The three colours of a raised or sunken panel: its face, and the light and
// dark strokes of its border.
struct Colours {
    int16_t face { 7 };
    int16_t light { 15 };
    int16_t dark { 8 };
};

// The interface's colours, all in the first sixteen entries of the palette,
// and the width of its bevels.
constexpr Colours kWidgetColours { 7, 15, 8 };
constexpr int16_t kBevelWidth = 2;
// Captions, labels, button labels and the sprite numbers.
constexpr int16_t kTextColour = 1;
// The text typed in entry fields.
constexpr int16_t kEntryTextColour = 2;
// Messages of what went wrong, and the start-up's messages.
constexpr int16_t kMessageColour = 4;
// The pixel editor's grid lines, and the cell cursors of the editor and the palette.
constexpr int16_t kGridColour = 4;
constexpr int16_t kCursorColour = 7;

}  // namespace bp::ui
