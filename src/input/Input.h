#pragma once

#include <cstdint>

#include "input/Event.h"
#include "input/Mouse.h"

namespace bp::input {

// The program's input devices: the mouse (its driver reset when the object
// is made) and the button states at the previous poll, from which a poll
// tells presses, holds and releases apart. Made once a machine is installed;
// while it exists it is the one `devices()` returns (a new one replaces the
// previous one until it goes).
class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Look once at the devices in `mask` without waiting. A key waiting in the
    // buffer is reported in place of the mouse bits of the same poll; a
    // request to close the program in place of everything else (the devices
    // are read next time). Who polls decides what a close request does.
    Event pollInput(uint16_t mask = kAllDevices);

    // The press now down is spent, of each button that is down: until a poll
    // sees that button up, its bits are left out of every event, the release
    // included.
    void spendPress();
    bool leftPressSpent() const { return m_leftSpent; }
    bool rightPressSpent() const { return m_rightSpent; }

    Mouse& mouse() { return m_mouse; }
    const Mouse& mouse() const { return m_mouse; }
    bool leftWasDown() const { return m_leftWasDown; }
    bool rightWasDown() const { return m_rightWasDown; }

private:
    Mouse m_mouse {};
    bool m_leftWasDown { false };
    bool m_rightWasDown { false };
    bool m_leftSpent { false };
    bool m_rightSpent { false };
    Input* m_previous { nullptr };
};

// The input devices of the running program.
Input& devices();

}  // namespace bp::input
