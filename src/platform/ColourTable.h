#pragma once

#include <array>
#include <cstdint>

namespace bp::platform {

// The 256-entry colour table as the hardware holds it: six bits per red,
// green and blue component; higher bits written are dropped.
class ColourTable {
public:
    static constexpr int kEntries = 256;
    using Entries = std::array<uint8_t, kEntries * 3>;
    // The 16 colours of the text mode, which also start DEFAULT.PAL: the
    // interface draws with them.
    static constexpr std::array<std::array<uint8_t, 3>, 16> kTextColours { {
        { 0, 0, 0 },    { 0, 0, 42 },   { 0, 42, 0 },   { 0, 42, 42 },  { 42, 0, 0 },   { 42, 0, 42 },
        { 42, 21, 0 },  { 42, 42, 42 }, { 21, 21, 21 }, { 21, 21, 63 }, { 21, 63, 21 }, { 21, 63, 63 },
        { 63, 21, 21 }, { 63, 21, 63 }, { 63, 63, 21 }, { 63, 63, 63 },
    } };

    // Load `count` entries from `rgb` starting at entry `first`; entries past
    // the end of the table are ignored.
    void load(const uint8_t* rgb, int first, int count);
    void read(uint8_t* rgb) const;
    void set(int index, uint8_t red, uint8_t green, uint8_t blue);
    // The colours the display starts the 256-colour mode with: the 16 text
    // colours, a grey ramp, rings of hues at three brightnesses and three
    // saturations, and black at the end. Anything drawn before the program
    // loads its own palette is then visible.
    void loadStandardColours();

    // A six-bit component as eight bits, rounded to nearest: 0 stays 0 and 63
    // becomes 255.
    static constexpr uint8_t eightBit(uint8_t six) { return static_cast<uint8_t>(((six & 0x3FU) * 255U + 31U) / 63U); }

    const Entries& entries() const { return m_entries; }
    const uint8_t* data() const { return m_entries.data(); }

private:
    Entries m_entries {};
};

}  // namespace bp::platform
