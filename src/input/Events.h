#pragma once

#include <cstdint>

namespace bp::input {

// Devices to poll.
constexpr uint16_t kDeviceMouse = 1;
constexpr uint16_t kDeviceKeyboard = 4;
// The program's one device mask: mouse and keyboard.
extern uint16_t deviceMask;

// Event kinds.
constexpr uint16_t kNoEvent = 0;
constexpr uint16_t kMouseEvent = 1;
constexpr uint16_t kKeyEvent = 4;

// Bits of a mouse event's state word.
namespace mouse_bits {
constexpr uint16_t MovedLeft = 0x0001;
constexpr uint16_t MovedRight = 0x0002;
constexpr uint16_t MovedUp = 0x0004;
constexpr uint16_t MovedDown = 0x0008;
constexpr uint16_t LeftPressed = 0x0010;
constexpr uint16_t RightPressed = 0x0020;
constexpr uint16_t LeftHeld = 0x0040;
constexpr uint16_t RightHeld = 0x0080;
constexpr uint16_t LeftReleased = 0x0100;
constexpr uint16_t RightReleased = 0x0200;
}  // namespace mouse_bits

// Button states at the previous poll that looked at the mouse.
extern uint16_t leftWasDown;
extern uint16_t rightWasDown;

// Look once at the devices in `mask` without waiting; report the kind and the
// state word (mouse bits, or the key code).
void pollInput(uint16_t mask, uint16_t& kind, uint16_t& state);

}  // namespace bp::input
