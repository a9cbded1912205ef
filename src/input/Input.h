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
    // buffer is reported in place of the mouse bits of the same poll; a close
    // request in place of everything else (the devices are read next time).
    Event pollInput(uint16_t mask = kAllDevices);

    // The press now down is spent, of each button that is down: until a poll
    // sees that button up, its bits are left out of every event, the release
    // included.
    void spendPress();
    bool leftPressSpent() const { return m_leftSpent; }
    bool rightPressSpent() const { return m_rightSpent; }

    // A close request ended a modal step; the editor is to ask "Save File?"
    // once it is back in its own loop. take gives it once.
    void setClosePending() { m_closePending = true; }
    bool closePending() const { return m_closePending; }
    bool takeClosePending();
    // While the program asks whether to save before it closes, close
    // requests are dropped: the question is already the answer to them.
    void setAskingToClose(bool asking) { m_askingToClose = asking; }
    // Whether any close request has come since the devices were made.
    bool closeRequested() const { return m_closeRequested; }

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
    bool m_closePending { false };
    bool m_askingToClose { false };
    bool m_closeRequested { false };
    Input* m_previous { nullptr };
};

// Drops close requests for the object's life: around "Save File?".
class AskingToClose {
public:
    explicit AskingToClose(Input& devices) : m_devices(devices) { m_devices.setAskingToClose(true); }
    ~AskingToClose() { m_devices.setAskingToClose(false); }
    AskingToClose(const AskingToClose&) = delete;
    AskingToClose& operator=(const AskingToClose&) = delete;

private:
    Input& m_devices;
};

// The input devices of the running program.
Input& devices();

}  // namespace bp::input
