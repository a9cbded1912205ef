/*
 * Turns one look at the mouse and keyboard into a single event kind and state word. Movement and
 * button bits are gathered first, and a waiting key then replaces them. The two button words
 * outlive the call, so a press is told from a hold by comparing with the previous poll that looked
 * at the mouse.
 */
#include "input/Events.h"

#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "platform/Machine.h"

namespace bp::input {

uint16_t deviceMask = kDeviceMouse | kDeviceKeyboard;
uint16_t leftWasDown = 0;
uint16_t rightWasDown = 0;

namespace {

// Press, hold and release bits of one button from its state now and at the
// previous poll.
void buttonBits(bool down, uint16_t& wasDown, uint16_t pressed, uint16_t held, uint16_t released, uint16_t& kind,
                uint16_t& state)
{
    if (down) {
        if (wasDown != 0) {
            state |= held;
        } else {
            wasDown = 1;
            state |= pressed;
        }
        kind = kMouseEvent;
    } else if (wasDown != 0) {
        wasDown = 0;
        state |= released;
        kind = kMouseEvent;
    }
}

}  // namespace

void pollInput(uint16_t mask, uint16_t& kind, uint16_t& state)
{
    kind = kNoEvent;
    state = 0;
    platform::machine().pollDevices();

    if ((mask & kDeviceMouse) != 0) {
        Mouse& m = mouse();
        int16_t dx = 0;
        int16_t dy = 0;
        m.motion(dx, dy);
        if (dx < 0)
            state |= mouse_bits::MovedLeft;
        else if (dx > 0)
            state |= mouse_bits::MovedRight;
        if (dy < 0)
            state |= mouse_bits::MovedUp;
        else if (dy > 0)
            state |= mouse_bits::MovedDown;
        // Movement alone makes a mouse event. buttonBits sets the kind itself, so a held button is
        // reported even while the mouse rests.
        if (state != 0)
            kind = kMouseEvent;

        uint16_t buttons = m.buttons();
        buttonBits((buttons & 1) != 0, leftWasDown, mouse_bits::LeftPressed, mouse_bits::LeftHeld,
                   mouse_bits::LeftReleased, kind, state);
        buttonBits((buttons & 2) != 0, rightWasDown, mouse_bits::RightPressed, mouse_bits::RightHeld,
                   mouse_bits::RightReleased, kind, state);
    }

    if ((mask & kDeviceKeyboard) != 0) {
        uint16_t code = readKey();
        if (code != 0) {
            // Replaces the mouse result, but the button words have already moved on: a press in
            // the same poll as a key shows up as held next time.
            kind = kKeyEvent;
            state = code;
        }
    }
}

}  // namespace bp::input
