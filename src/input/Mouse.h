#pragma once

#include <cstdint>

namespace bp::input {

// The program's one mouse. `show`/`hide` decide whether the pointer belongs on
// the screen (they do not count); `suspend`/`resume` bracket every drawing on
// the screen while it is shown. Positions are screen pixels (0..319, 0..199).
class Mouse {
public:
    // Resets the driver of the installed machine.
    Mouse();
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    bool isPresent() const { return m_driverPresent; }
    bool isShown() const { return m_pointerShown; }

    void show();
    void hide();
    void suspend();
    void resume();
    void position(int16_t& x, int16_t& y) const;
    void motion(int16_t& dx, int16_t& dy) const;
    uint16_t buttons() const;

private:
    bool m_pointerShown { false };
    bool m_driverPresent { false };
};

// The mouse of the running program's input devices (input/Input.h).
Mouse& mouse();

// Brackets a drawing on the screen with the mouse's suspend and resume.
class PointerSuspended {
public:
    PointerSuspended() { mouse().suspend(); }
    ~PointerSuspended() { mouse().resume(); }
    PointerSuspended(const PointerSuspended&) = delete;
    PointerSuspended& operator=(const PointerSuspended&) = delete;
};

}  // namespace bp::input
