#pragma once

#include <cstdint>

namespace bp::input {

// Devices a poll looks at.
constexpr uint16_t kDeviceMouse = 1;
constexpr uint16_t kDeviceKeyboard = 4;
// The program's one device mask: mouse and keyboard.
constexpr uint16_t kAllDevices = kDeviceMouse | kDeviceKeyboard;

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
// A press, a hold or a release of the left button.
constexpr uint16_t LeftButton = LeftPressed | LeftHeld | LeftReleased;
constexpr uint16_t RightButton = RightPressed | RightHeld | RightReleased;
}  // namespace mouse_bits

// Shift keys a key or mouse event was read with.
namespace held {
constexpr uint8_t Shift = 0x01;
constexpr uint8_t Ctrl = 0x02;
}  // namespace held

enum class EventKind : uint8_t {
    None,   // the poll found nothing
    Mouse,  // movement and button transitions: buttons()
    Key,    // a key from the keyboard buffer: keyCode()
    Close,  // a request to close the program (window, signal)
};

// What one poll found, with the pointer position at that poll (also for keys
// and empty polls: widgets choose by where the pointer is). A key event
// carries no mouse bits: the key takes the poll's place.
class Event {
public:
    Event() = default;

    static Event none(int16_t x = 0, int16_t y = 0) { return Event(EventKind::None, x, y, 0, 0); }
    // `keys`: the held bits of the shift keys down at the poll.
    static Event mouse(uint16_t buttons, int16_t x = 0, int16_t y = 0, uint8_t keys = 0)
    {
        Event event(EventKind::Mouse, x, y, buttons, 0);
        event.m_held = keys;
        return event;
    }
    static Event key(uint16_t code, int16_t x = 0, int16_t y = 0, bool shifted = false)
    {
        Event event(EventKind::Key, x, y, 0, code);
        event.m_held = shifted ? held::Shift : uint8_t { 0 };
        return event;
    }
    static Event close(int16_t x = 0, int16_t y = 0) { return Event(EventKind::Close, x, y, 0, 0); }

    EventKind kind() const { return m_kind; }
    bool isMouse() const { return m_kind == EventKind::Mouse; }
    bool isKey() const { return m_kind == EventKind::Key; }
    bool isKey(uint16_t code) const { return m_kind == EventKind::Key && m_keyCode == code; }
    bool isClose() const { return m_kind == EventKind::Close; }

    int16_t x() const { return m_x; }
    int16_t y() const { return m_y; }

    // The mouse state word (the mouse_bits); 0 for other kinds.
    uint16_t buttons() const { return m_buttons; }
    // Whether any of `bits` is set in the mouse state word.
    bool any(uint16_t bits) const { return (m_buttons & bits) != 0; }
    bool leftPressed() const { return any(mouse_bits::LeftPressed); }
    bool leftHeld() const { return any(mouse_bits::LeftHeld); }
    bool leftReleased() const { return any(mouse_bits::LeftReleased); }
    bool rightPressed() const { return any(mouse_bits::RightPressed); }
    bool rightHeld() const { return any(mouse_bits::RightHeld); }
    bool rightReleased() const { return any(mouse_bits::RightReleased); }
    // Pressed or held: the left button is down at this poll.
    bool leftDown() const { return any(mouse_bits::LeftPressed | mouse_bits::LeftHeld); }
    // A press, hold or release of the left button.
    bool leftButton() const { return any(mouse_bits::LeftButton); }

    // Scan code * 256 + character code; 0 for other kinds.
    uint16_t keyCode() const { return m_keyCode; }
    // A Shift key was held when the key or the mouse was read (false for
    // other kinds).
    bool shifted() const { return (m_held & held::Shift) != 0; }
    // A Ctrl key was held when the mouse was read (keys with Ctrl have codes
    // of their own).
    bool ctrlHeld() const { return (m_held & held::Ctrl) != 0; }
    // The event's word as the devices report it: the key code for a key,
    // else the mouse state word.
    uint16_t word() const { return m_kind == EventKind::Key ? m_keyCode : m_buttons; }

private:
    Event(EventKind kind, int16_t x, int16_t y, uint16_t buttons, uint16_t keyCode)
        : m_kind(kind), m_x(x), m_y(y), m_buttons(buttons), m_keyCode(keyCode)
    {
    }

    EventKind m_kind { EventKind::None };
    int16_t m_x { 0 };
    int16_t m_y { 0 };
    uint16_t m_buttons { 0 };
    uint16_t m_keyCode { 0 };
    uint8_t m_held { 0 };
};

}  // namespace bp::input
