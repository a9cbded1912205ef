#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/Font.h"
#include "gfx/Surface.h"

namespace bp::ui {

// Show a one-line message in a small modal dialog centred on the screen with
// the buttons of buttonFlags (1 Yes, 2 OK, 4 No, 8 Cancel), wait until one is
// chosen and return its flag. The screen is as before when it returns.
// textColour is the colour of the message and of the button labels. A
// message too long for the screen is cut to the longest that fits.
int16_t messageBox(std::string_view text, int16_t buttonFlags, gfx::Surface surface, const gfx::Font* font,
                   int16_t textColour);

}  // namespace bp::ui
