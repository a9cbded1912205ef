#pragma once

#include <cstdint>

namespace bp::platform {

// The mouse driver's own state: the show/hide counter, the pointer position
// in the driver's 640x200 space of mode 13h, the buttons and the motion
// counters. The window feeds it; the program reads it through the machine.
class PointerDriver {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 200;

    // The driver's reset: pointer hidden (counter -1), motion counters cleared.
    void reset();
    bool isReset() const { return m_reset; }
    void show();
    void hide();
    // The pointer is drawn when the counter is at 0.
    bool visible() const { return m_reset && m_counter == 0; }
    int counter() const { return m_counter; }

    // The pointer is over screen pixel (x, y) of the 320x200 picture; values
    // outside are clamped. Motion counts the change in driver units.
    void moveToScreenPixel(int x, int y);
    void setButtons(uint16_t buttons)
    {
        m_buttons = buttons;
        m_pressesUnseen = 0;
        m_pressesRead = 0;
    }
    void press(uint16_t button);
    void release(uint16_t button) { m_buttons = static_cast<uint16_t>(m_buttons & ~button); }
    // The program reads the buttons: as buttons(), and the quick presses it
    // reports now count as read.
    uint16_t readButtons()
    {
        m_pressesRead = static_cast<uint16_t>(m_pressesRead | m_pressesUnseen);
        return buttons();
    }
    // A new poll begins: a press released before it was read stays pressed
    // until a read has reported it once (also one made during a wait, between
    // two polls), and reads as released from then on.
    void pressesSeen()
    {
        m_pressesUnseen = static_cast<uint16_t>(m_pressesUnseen & ~m_pressesRead);
        m_pressesRead = 0;
    }

    uint16_t x() const { return m_x; }  // 0..638, even
    uint16_t y() const { return m_y; }  // 0..199
    int screenX() const { return m_x / 2; }
    int screenY() const { return m_y; }
    // Buttons down, and those pressed and already released since the last
    // poll: a click quicker than the program's polling still reads as one.
    uint16_t buttons() const { return static_cast<uint16_t>(m_buttons | m_pressesUnseen); }
    uint16_t buttonsHeld() const { return m_buttons; }
    // The counts since the previous call, then cleared.
    void takeMotion(int16_t& dx, int16_t& dy);

private:
    bool m_reset { false };
    int m_counter { -1 };
    uint16_t m_x { kWidth / 2 };
    uint16_t m_y { kHeight / 2 };
    uint16_t m_buttons { 0 };
    uint16_t m_pressesUnseen { 0 };
    uint16_t m_pressesRead { 0 };
    int m_motionX { 0 };
    int m_motionY { 0 };
};

}  // namespace bp::platform
