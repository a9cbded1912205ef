#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/Font.h"
#include "gfx/Surface.h"
#include "ui/DialogButtons.h"
#include "ui/Modal.h"

namespace bp::ui {

// Show a one-line message in a small modal dialog centred on the screen with
// the buttons given, wait until one is chosen and say which (or that a close
// request ended it). The screen is as before when it returns.
// textColour is the colour of the message and of the button labels. A
// message too long for the screen is cut to the longest that fits.
DialogResult messageBox(std::string_view text, Buttons buttons, gfx::Surface surface, const gfx::Font* font,
                        int16_t textColour, OnClose onClose = OnClose::Ends);

}  // namespace bp::ui
