#pragma once

#include <array>
#include <cstdint>

#include "platform/TextConsole.h"

namespace bp::platform {

// The text console drawn as pixels: 80 columns of 8-pixel glyphs by 25 rows
// of 8 pixels, with the 8x8 character set.
constexpr int kConsolePixelWidth = TextConsole::kColumns * 8;  // 640
constexpr int kConsolePixelHeight = TextConsole::kRows * 8;    // 200
constexpr int kConsoleRgbBytes = kConsolePixelWidth * kConsolePixelHeight * 3;

using Rgb = std::array<uint8_t, 3>;
// The 16 colours of the text mode, 8 bits per component.
const std::array<Rgb, 16>& textModeColours();

// Draw the console into `rgb` (kConsoleRgbBytes bytes, rows top to bottom,
// red green blue per pixel). Colour numbers use their low four bits.
void renderConsole(const TextConsole& console, uint8_t* rgb);

}  // namespace bp::platform
