#pragma once

#include <cstdint>

#include "input/Events.h"

namespace bp::ui {

// The mouse-event bits of the left button: a press, a hold or a release.
constexpr uint16_t kLeftButtonEvent =
    input::mouse_bits::LeftPressed | input::mouse_bits::LeftHeld | input::mouse_bits::LeftReleased;

}  // namespace bp::ui
