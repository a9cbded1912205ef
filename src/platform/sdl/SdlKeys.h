#pragma once

#include <SDL_keyboard.h>

#include "platform/window/KeyMapper.h"

namespace bp::platform {

// An SDL key press in the key mapper's terms: its scan code is the key's
// position, its key code the character of a printable key.
KeyStroke strokeOf(const SDL_Keysym& key);

}  // namespace bp::platform
