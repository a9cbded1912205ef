/*
 * Turns pointer moves and presses into state that is read later. Motion adds up until takeMotion
 * collects it, and show and hide have no effect before the first reset.
 */
#include "platform/window/PointerDriver.h"

#include <algorithm>
#include <limits>

namespace bp::platform {

namespace {

int16_t clampToInt16(int value)
{
    return static_cast<int16_t>(std::clamp(value, static_cast<int>(std::numeric_limits<int16_t>::min()),
                                           static_cast<int>(std::numeric_limits<int16_t>::max())));
}

}  // namespace

void PointerDriver::reset()
{
    // The position and the buttons are kept through a reset.
    m_reset = true;
    m_counter = -1;
    m_motionX = 0;
    m_motionY = 0;
}

void PointerDriver::show()
{
    // The counter never goes above the visible state.
    if (m_reset && m_counter < 0)
        ++m_counter;
}

void PointerDriver::hide()
{
    if (m_reset && m_counter > std::numeric_limits<int>::min())
        --m_counter;
}

void PointerDriver::press(uint16_t button)
{
    m_buttons = static_cast<uint16_t>(m_buttons | button);
    m_pressesUnseen = static_cast<uint16_t>(m_pressesUnseen | button);
    // A fresh press is news even when an earlier one of the button was read.
    m_pressesRead = static_cast<uint16_t>(m_pressesRead & ~button);
}

void PointerDriver::moveToScreenPixel(int x, int y)
{
    // Screen column 319 becomes 638, the largest x.
    auto nx = static_cast<uint16_t>(std::clamp(x, 0, kWidth / 2 - 1) * 2);
    auto ny = static_cast<uint16_t>(std::clamp(y, 0, kHeight - 1));
    // Motion comes from clamped positions, so pushing on past an edge adds nothing. From x 320 to
    // screen column 150 it adds -20.
    m_motionX += nx - m_x;
    m_motionY += ny - m_y;
    m_x = nx;
    m_y = ny;
}

void PointerDriver::takeMotion(int16_t& dx, int16_t& dy)
{
    // Motion beyond the 16-bit range is dropped, not carried over to the next call.
    dx = clampToInt16(m_motionX);
    dy = clampToInt16(m_motionY);
    m_motionX = 0;
    m_motionY = 0;
}

}  // namespace bp::platform
