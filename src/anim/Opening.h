#pragma once

#include <cstdint>

#include "anim/StartupSupport.h"
#include "gfx/Font.h"
#include "gfx/Surface.h"

namespace bp::anim {

// The opening animation from MELBAX.DAT: the letters with their shadows on a
// gradient, eight figures running in from both sides, a wait of about four
// seconds that a key or a click cuts short, and a fade to black. The back
// buffer is the work surface and keeps the last picture. 0 when it ran; -1
// (file corrupt), -2 (cannot be opened, or no whole sheet) or -8 (no memory)
// after telling the user in a message box.
StartupResult playOpening(gfx::Surface screen, gfx::Surface backBuffer, const gfx::Font& font, int16_t messageColour);

}  // namespace bp::anim
