/*
 * Wraps the machine's mouse driver in screen coordinates and a remembered pointer state. The reset
 * in the constructor tells whether a driver is present; without one, the pointer calls do nothing
 * and the readings are zero. suspend() and resume() leave m_pointerShown alone, so resume() brings
 * back the pointer just when it belongs on the screen.
 */
#include "input/Mouse.h"

#include "input/Input.h"
#include "platform/Machine.h"

namespace bp::input {

namespace {

struct DriverState {
    uint16_t x { 0 };  // 0..638 in the driver's 640-column space
    uint16_t y { 0 };
    uint16_t buttons { 0 };
};

DriverState driverState()
{
    DriverState s;
    platform::machine().mouseState(s.x, s.y, s.buttons);
    return s;
}

}  // namespace

Mouse::Mouse()
    : m_driverPresent(platform::machine().mouseReset())
{
}

void Mouse::show()
{
    // The flag lets a repeated show() pass without a second driver call, so one hide() is enough
    // to undo it.
    if (m_driverPresent && !m_pointerShown) {
        platform::machine().mouseShowPointer();
        m_pointerShown = true;
    }
}

void Mouse::hide()
{
    if (m_driverPresent && m_pointerShown) {
        platform::machine().mouseHidePointer();
        m_pointerShown = false;
    }
}

void Mouse::suspend()
{
    if (m_driverPresent && m_pointerShown)
        platform::machine().mouseHidePointer();
}

void Mouse::resume()
{
    if (m_driverPresent && m_pointerShown)
        platform::machine().mouseShowPointer();
}

void Mouse::position(int16_t& x, int16_t& y) const
{
    x = 0;
    y = 0;
    if (!m_driverPresent)
        return;
    // A driver x of 638 becomes 319, the last screen column; y needs no scaling.
    const DriverState s = driverState();
    // The driver counts 640 columns in this mode.
    x = static_cast<int16_t>(s.x >> 1);
    y = static_cast<int16_t>(s.y);
}

void Mouse::motion(int16_t& dx, int16_t& dy) const
{
    dx = 0;
    dy = 0;
    if (!m_driverPresent)
        return;
    int16_t horizontal = 0;
    int16_t vertical = 0;
    platform::machine().mouseMotion(horizontal, vertical);
    // The shift rounds downwards: 3 becomes 1 and -3 becomes -2.
    dx = static_cast<int16_t>(horizontal >> 1);  // arithmetic: keeps the sign
    dy = vertical;
}

uint16_t Mouse::buttons() const
{
    if (!m_driverPresent)
        return 0;
    return driverState().buttons;
}

Mouse& mouse() { return devices().mouse(); }

}  // namespace bp::input
