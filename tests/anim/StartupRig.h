#pragma once

// A headless machine in mode 13h with the start-up's surfaces: a screen and a
// back buffer, each with guard bytes on both sides that nothing may touch.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "files/PcxImage.h"
#include "gfx/Font.h"
#include "input/Mouse.h"
#include "platform/headless/HeadlessMachine.h"
#include "support/ForwardingMachine.h"

namespace bp::anim::test {

constexpr std::size_t kGuardBytes = 4096;
constexpr uint8_t kGuardValue = 0xA5;

class GuardedSurface {
public:
    GuardedSurface() : m_bytes(64000 + 2 * kGuardBytes, kGuardValue) { std::memset(surface(), 0, 64000); }
    uint8_t* surface() { return m_bytes.data() + kGuardBytes; }
    uint8_t at(int x, int y) const { return m_bytes[kGuardBytes + static_cast<std::size_t>(y * 320 + x)]; }
    bool guardsIntact() const
    {
        for (std::size_t i = 0; i < kGuardBytes; ++i)
            if (m_bytes[i] != kGuardValue || m_bytes[kGuardBytes + 64000 + i] != kGuardValue)
                return false;
        return true;
    }

private:
    std::vector<uint8_t> m_bytes;
};

// Keeps a copy of the start-up's screen and of the colour table at the first
// input poll (the opening polls first in its final wait, after the runs).
class FirstPollWatcher final : public bp::test::ForwardingMachine {
public:
    FirstPollWatcher(platform::HeadlessMachine& inner, const uint8_t* screen) : ForwardingMachineTo(inner), m_screen(screen) {}

    void pollDevices() override
    {
        if (!m_taken) {
            m_taken = true;
            std::memcpy(picture.data(), m_screen, picture.size());
            m_inner.readColours(colours.data());
            microsecondsAtFirstPoll = m_inner.microsecondsNow();
        }
        m_inner.pollDevices();
    }

    std::array<uint8_t, 64000> picture {};
    std::array<uint8_t, 768> colours {};
    uint64_t microsecondsAtFirstPoll { 0 };

private:
    const uint8_t* m_screen;
    bool m_taken { false };
};

// The frame of a sheet as a set cuts it.
inline std::vector<uint8_t> frameOf(const files::PcxImage& sheet, int x, int y, int w, int h)
{
    std::vector<uint8_t> frame;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            frame.push_back(sheet.pixels()[(y + row) * 320 + x + col]);
    return frame;
}

// Draws `frame` masked on a 320-wide picture.
inline void putMasked(uint8_t* picture, const std::vector<uint8_t>& frame, int x, int y, int w, int h)
{
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const uint8_t c = frame[static_cast<std::size_t>(row * w + col)];
            if (c != 0)
                picture[(y + row) * 320 + x + col] = c;
        }
}

}  // namespace bp::anim::test
