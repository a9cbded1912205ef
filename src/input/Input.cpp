/*
 * Turns the state of the mouse and keyboard into one event per poll. A poll updates the machine
 * and steps the colour cycling, then a close request wins over a key, and a key over mouse bits.
 * The button flags kept between polls tell a press from a hold or a release. Input objects chain
 * through m_previous, and devices() returns the newest.
 */
#include "input/Input.h"

#include <stdexcept>

#include "gfx/ColourCycler.h"
#include "input/Keyboard.h"
#include "platform/Machine.h"

namespace bp::input {

namespace {

// The devices of the running program: like the installed machine, the one
// most recently made that still exists.
Input* g_current = nullptr;

// Press, hold and release bits of one button from its state now and at the
// previous poll.
void buttonBits(bool down, bool& wasDown, uint16_t pressed, uint16_t held, uint16_t released, bool& reported,
                uint16_t& state)
{
    // A button down for three polls and then up gives pressed, held, held, released.
    if (down) {
        state |= wasDown ? held : pressed;
        wasDown = true;
        reported = true;
    } else if (wasDown) {
        wasDown = false;
        state |= released;
        reported = true;
    }
}

}  // namespace

Input::Input()
    : m_previous(g_current)
{
    g_current = this;
}

// Objects must go in the reverse order of their making, since this restores whichever was current
// when this one was made.
Input::~Input() { g_current = m_previous; }

Event Input::pollInput(uint16_t mask)
{
    platform::Machine& machine = platform::machine();
    machine.pollDevices();
    // Colours that cycle move on whatever the program is doing between polls.
    gfx::colourCycler().tick();
    int16_t x = 0;
    int16_t y = 0;
    m_mouse.position(x, y);
    // Returning before the buttons are read leaves the was-down flags as they were, so a press
    // made meanwhile still counts as a press at the next poll.
    if (machine.takeCloseRequest())
        return Event::close(x, y);

    uint16_t state = 0;
    bool mouseEvent = false;
    if ((mask & kDeviceMouse) != 0) {
        int16_t dx = 0;
        int16_t dy = 0;
        m_mouse.motion(dx, dy);
        if (dx < 0)
            state |= mouse_bits::MovedLeft;
        else if (dx > 0)
            state |= mouse_bits::MovedRight;
        if (dy < 0)
            state |= mouse_bits::MovedUp;
        else if (dy > 0)
            state |= mouse_bits::MovedDown;
        mouseEvent = state != 0;

        const uint16_t buttons = m_mouse.buttons();
        buttonBits((buttons & 1) != 0, m_leftWasDown, mouse_bits::LeftPressed, mouse_bits::LeftHeld,
                   mouse_bits::LeftReleased, mouseEvent, state);
        buttonBits((buttons & 2) != 0, m_rightWasDown, mouse_bits::RightPressed, mouse_bits::RightHeld,
                   mouse_bits::RightReleased, mouseEvent, state);
        // Runs after buttonBits, which must see the real button to keep m_leftWasDown right. The
        // release bit is tested before it is masked out, and movement bits left in the state still
        // make a mouse event.
        if (m_leftSpent) {
            if ((state & mouse_bits::LeftReleased) != 0 || (buttons & 1) == 0)
                m_leftSpent = false;
            state &= static_cast<uint16_t>(~mouse_bits::LeftButton);
            mouseEvent = state != 0;
        }
        if (m_rightSpent) {
            if ((state & mouse_bits::RightReleased) != 0 || (buttons & 2) == 0)
                m_rightSpent = false;
            state &= static_cast<uint16_t>(~mouse_bits::RightButton);
            mouseEvent = state != 0;
        }
    }

    if ((mask & kDeviceKeyboard) != 0) {
        const uint16_t code = readKey();
        if (code != 0)
            return Event::key(code, x, y, shiftHeld());
    }
    if (!mouseEvent)
        return Event::none(x, y);
    const auto keys = static_cast<uint8_t>((shiftHeld() ? held::Shift : 0) | (ctrlHeld() ? held::Ctrl : 0));
    return Event::mouse(state, x, y, keys);
}

void Input::spendPress()
{
    // Goes by the last poll that looked at the mouse, not by the button at this moment.
    if (m_leftWasDown)
        m_leftSpent = true;
    if (m_rightWasDown)
        m_rightSpent = true;
}

Input& devices()
{
    if (g_current == nullptr)
        throw std::logic_error("no input devices made");
    return *g_current;
}

}  // namespace bp::input
