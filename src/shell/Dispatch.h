#pragma once

#include <cstdint>

#include "input/Event.h"

namespace bp::ui {
class MenuBar;
class Region;
}  // namespace bp::ui
namespace bp::sprite {
class PixelEditor;
class PalettePicker;
class SpriteList;
}  // namespace bp::sprite

namespace bp::shell {

// Command codes: menu number * 100 + item number, both from 1.
namespace command {
constexpr int16_t None = 0;
constexpr int16_t Open = 101;
constexpr int16_t New = 102;
constexpr int16_t Save = 103;
constexpr int16_t SaveAs = 104;
constexpr int16_t OpenPalette = 105;
constexpr int16_t SavePalette = 106;
constexpr int16_t SavePaletteAs = 107;
constexpr int16_t Exit = 108;
constexpr int16_t Copy = 201;
constexpr int16_t Clear = 202;
constexpr int16_t ColourFill = 203;
constexpr int16_t ScrollLeft = 204;
constexpr int16_t ScrollRight = 205;
constexpr int16_t ScrollUp = 206;
constexpr int16_t ScrollDown = 207;
constexpr int16_t FlipHorizontal = 208;
constexpr int16_t FlipVertical = 209;
constexpr int16_t Invert = 210;
constexpr int16_t EditColour = 301;
constexpr int16_t QuickAnimate = 401;
constexpr int16_t FullAnimate = 402;
constexpr int16_t GridOn = 501;
constexpr int16_t GridOff = 502;
constexpr int16_t View = 503;
}  // namespace command

// True when the pointer (at the event's poll) lies strictly inside the widget's rectangle: its
// border rows and columns do not count.
bool pointerInside(const ui::Region& widget, const input::Event& event);

// Routes one polled event to the widget it belongs to and returns the command
// code chosen on the menu bar (0 for none). Mouse events (and polls without an
// event) also decide whether the pointer is shown: it is hidden over the pixel
// editor, which marks the cell under it instead.
int16_t dispatchEvent(sprite::PixelEditor& editor, sprite::PalettePicker& picker, sprite::SpriteList& spriteList,
                      ui::MenuBar& menuBar, const input::Event& event);

}  // namespace bp::shell
