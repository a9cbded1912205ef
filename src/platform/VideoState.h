#pragma once

#include <array>
#include <cstdint>

#include "platform/ColourTable.h"
#include "platform/Machine.h"
#include "platform/TextConsole.h"

namespace bp::platform {

// What the display adapter of every machine holds, and its rules: the video
// mode, the 64,000 bytes of mode-13h screen memory, the colour table (six
// bits a component) and the text console of mode 3. Setting mode 13h clears
// the screen memory and loads the standard colours; setting mode 3 clears the
// console to light grey on black; any other mode is only reported.
class VideoState {
public:
    using Screen = std::array<uint8_t, Machine::kScreenBytes>;

    explicit VideoState(uint8_t mode)
        : m_mode(mode)
    {
    }

    uint8_t mode() const { return m_mode; }
    void setMode(uint8_t mode);

    Screen& screen() { return m_screen; }
    const Screen& screen() const { return m_screen; }

    void loadColours(const uint8_t* rgb, int first, int count) { m_colours.load(rgb, first, count); }
    void readColours(uint8_t* rgb) const { m_colours.read(rgb); }
    void setColour(int index, uint8_t red, uint8_t green, uint8_t blue) { m_colours.set(index, red, green, blue); }
    const ColourTable& colours() const { return m_colours; }

    TextConsole& console() { return m_console; }
    const TextConsole& console() const { return m_console; }

private:
    uint8_t m_mode;
    // Word-aligned, as a window compares it with what it shows a word at a
    // time at every poll.
    alignas(8) Screen m_screen {};
    ColourTable m_colours {};
    TextConsole m_console {};
};

}  // namespace bp::platform
