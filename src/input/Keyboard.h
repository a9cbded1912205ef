#pragma once

#include <cstdint>

namespace bp::input {

// The next waiting key (its code: platform/KeyCodes.h), 0 at once if none.
uint16_t readKey();
// Either Shift key is held now.
bool shiftHeld();
// A Ctrl key is held now.
bool ctrlHeld();

}  // namespace bp::input
