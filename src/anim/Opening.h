#pragma once

#include <cstdint>

#include "anim/StartupSupport.h"
#include "gfx/Font.h"
#include "gfx/Surface.h"

namespace bp::anim {

// The opening animation from MELBAX.DAT: the letters with their shadows on a
// gradient, eight figures running in from both sides, a wait of about four
// seconds that a key or a click cuts short, and a fade to black. The back
// buffer is the work surface and keeps the last picture. Ok when it ran;
// Corrupt, CannotOpen (cannot be opened, or no whole sheet) or NoMemory after
// telling the user in a message box; Closed, without the fade, when a request
// to close the program ended it.
StartupResult playOpening(gfx::Surface screen, gfx::Surface backBuffer, const gfx::Font& font, int16_t messageColour,
                          Intro intro = Intro::Play);

}  // namespace bp::anim
