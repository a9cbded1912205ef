#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/KeyBuffer.h"
#include "platform/TextConsole.h"

namespace bp::platform {

// The PC the program runs on: display, colour table, mouse driver, keyboard
// buffer, timer and text console. The program above this layer sees only this
// interface; each backend (a real window, or a scripted headless machine)
// implements it.
class Machine {
public:
    static constexpr int kScreenWidth = 320;
    static constexpr int kScreenHeight = 200;
    static constexpr int kScreenBytes = kScreenWidth * kScreenHeight;
    static constexpr int kColourTableBytes = 768;

    static constexpr uint8_t kTextMode = 0x03;
    static constexpr uint8_t kGraphicsMode = 0x13;
    // Keys the keyboard buffer holds; one pressed while it is full is dropped.
    static constexpr std::size_t kKeyBufferSize = KeyBuffer::kCapacity;

    virtual ~Machine() = default;
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // --- Video ---------------------------------------------------------------
    // The BIOS video mode byte: the mode the display is in now.
    virtual uint8_t videoMode() const = 0;
    // Switch display mode (0x13: 320x200x256 graphics, 0x03: 80x25 text).
    // Setting a mode clears the screen memory (graphics) or the console (text).
    virtual void setVideoMode(uint8_t mode) = 0;
    // The 64,000 bytes of mode-13h screen memory, 320 per row. Always valid;
    // shown only while mode 0x13 is set.
    virtual uint8_t* screenMemory() = 0;

    // --- Colour table (6-bit components, 0..63) -----------------------------
    // Load `count` entries (3 bytes each, r g b) starting at entry `first`.
    virtual void loadColours(const uint8_t* rgb, int first, int count) = 0;
    // Read all 256 entries (768 bytes) into `rgb`.
    virtual void readColours(uint8_t* rgb) const = 0;
    virtual void setColour(int index, uint8_t red, uint8_t green, uint8_t blue) = 0;
    // Return at the start of the next vertical retrace (70 per second).
    virtual void waitRetrace() = 0;

    // --- Mouse driver ----------------------------------------------------------
    // Reset the driver; true if a driver (a pointing device) is present. Leaves
    // the pointer hidden with the show counter at -1.
    virtual bool mouseReset() = 0;
    // Driver's show/hide counter: visible when it reaches 0; show never counts
    // above 0, hide calls nest.
    virtual void mouseShowPointer() = 0;
    virtual void mouseHidePointer() = 0;
    // Position in the driver's 640x200 space for mode 13h; buttons: bit 0 left,
    // bit 1 right.
    virtual void mouseState(uint16_t& x, uint16_t& y, uint16_t& buttons) = 0;
    // Motion counters since the last call, in the same units as positions
    // (horizontal counts are doubled like positions).
    virtual void mouseMotion(int16_t& dx, int16_t& dy) = 0;

    // --- Keyboard buffer -------------------------------------------------------
    // Take in whatever the devices have to report (window events, or the next
    // step of a test script). Called once at the start of every input poll.
    virtual void pollDevices() = 0;
    virtual bool keyWaiting() = 0;
    // The next key as scan code * 256 + character code; 0 when none waits.
    virtual uint16_t readKey() = 0;
    // Whether the user or the system has asked the program to close (the
    // window's close button, an interrupt, termination or hang-up signal)
    // since the last call. Requests that came together count as one. A
    // machine with nothing that could ask never has a request.
    virtual bool takeCloseRequest() { return false; }
    // The shift keys held, as the keyboard service's flag byte (kShiftFlags
    // bits). Some combinations share a key code (Ctrl+Z and Ctrl+Shift+Z); a
    // program tells them apart by these flags when it reads the key. A
    // machine that keeps no such state reports none held.
    virtual uint8_t shiftFlags() const { return 0; }
    static constexpr uint8_t kRightShift = 0x01;
    static constexpr uint8_t kLeftShift = 0x02;
    static constexpr uint8_t kCtrl = 0x04;
    static constexpr uint8_t kAlt = 0x08;

    // --- Window ----------------------------------------------------------------
    // The title the system shows for the program's window (a machine without
    // one keeps it all the same).
    virtual void setWindowTitle(std::string_view title) = 0;
    // Whether the set has changes since it was opened, made new or saved, for
    // a machine that asks before its window goes (told when it changes; none
    // until told).
    virtual void setUnsavedChanges(bool /*unsaved*/) {}
    // Whether an entry field has the keyboard's focus, for a machine whose
    // keyboard comes only while text is asked for (an on-screen keyboard);
    // told when it changes.
    virtual void setTextEntryActive(bool /*active*/) {}

    // --- Time ------------------------------------------------------------------
    virtual void wait(uint32_t microseconds) = 0;
    // The next poll's rest with nothing happening ends within `microseconds`,
    // for a program that has work due then; a poll takes the wakes asked for
    // before it, so whoever still has work due asks again before the next
    // (a wake no longer wanted is never had). A machine whose polls never
    // rest ignores it.
    virtual void wakeWithin(uint64_t /*microseconds*/) {}
    // Monotonic microseconds since the machine started.
    virtual uint64_t microsecondsNow() const = 0;

    // --- Text console of mode 3 and standard output ----------------------------
    virtual TextConsole& console() = 0;
    virtual void writeStandardOutput(std::string_view text) = 0;

protected:
    Machine() = default;
};

// The machine the running program talks to. Installed by the backend's entry
// (or a test) for the duration of one program run.
Machine& machine();

class MachineScope {
public:
    explicit MachineScope(Machine& m);
    ~MachineScope();
    MachineScope(const MachineScope&) = delete;
    MachineScope& operator=(const MachineScope&) = delete;

private:
    Machine* m_previous { nullptr };
};

}  // namespace bp::platform
