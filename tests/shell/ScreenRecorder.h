#pragma once

// A machine that passes everything to a headless machine and keeps a copy of
// the screen each time it changed between two input polls, so a test can ask
// afterwards what the user was shown (a message box is gone again once the
// command returns).
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gfx/Font.h"
#include "platform/headless/HeadlessMachine.h"
#include "support/ForwardingMachine.h"

namespace bp::shell::test {

class ScreenRecorder final : public bp::test::ForwardingMachine {
public:
    using Screen = std::array<uint8_t, kScreenBytes>;

    explicit ScreenRecorder(platform::HeadlessMachine& inner) : ForwardingMachineTo(inner) {}

    const std::vector<Screen>& screens() const { return m_screens; }

    // Called at each input poll before the devices are looked at, and at each
    // wait before its time passes, for tests that watch a run as it goes.
    std::function<void()> onPoll {};
    std::function<void(uint32_t)> onWait {};

    // True when some screen shown while input was polled held `text` in
    // `colour` on the rows from y (anywhere along them), drawn with `font`.
    bool showedText(const gfx::Font& font, const std::string& text, uint8_t colour, int y) const
    {
        return screenWithText(font, text, colour, y) != nullptr;
    }

    // The first such screen, or null.
    const Screen* screenWithText(const gfx::Font& font, const std::string& text, uint8_t colour, int y) const
    {
        for (const Screen& s : m_screens)
            if (holdsText(s.data(), font, text, colour, y))
                return &s;
        return nullptr;
    }

    // True when the 320 x 200 `screen` holds `text` so.
    static bool holdsText(const uint8_t* screen, const gfx::Font& font, const std::string& text, uint8_t colour, int y)
    {
        std::vector<uint8_t> ink(static_cast<std::size_t>(kScreenBytes), 0);
        gfx::drawText(font, 0, 0, 1, text.c_str(), ink.data());
        const int width = static_cast<int>(text.size()) * font.glyphWidth;
        for (int x = 0; x + width <= kScreenWidth; ++x)
            if (matchesAt(screen, ink, x, y, width, font.glyphHeight, colour))
                return true;
        return false;
    }

    // --- Machine -------------------------------------------------------------
    void pollDevices() override
    {
        const uint8_t* now = m_inner.screen();
        if (m_screens.empty() || std::memcmp(m_screens.back().data(), now, kScreenBytes) != 0) {
            m_screens.emplace_back();
            std::memcpy(m_screens.back().data(), now, kScreenBytes);
        }
        if (onPoll)
            onPoll();
        m_inner.pollDevices();
    }
    void wait(uint32_t microseconds) override
    {
        if (onWait)
            onWait(microseconds);
        m_inner.wait(microseconds);
    }

private:
    static bool matchesAt(const uint8_t* s, const std::vector<uint8_t>& ink, int x0, int y0, int width, int height,
                          uint8_t colour)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool inked = ink[static_cast<std::size_t>(y * kScreenWidth + x)] != 0;
                const bool coloured = s[static_cast<std::size_t>((y0 + y) * kScreenWidth + x0 + x)] == colour;
                if (inked != coloured)
                    return false;
            }
        return true;
    }

    std::vector<Screen> m_screens {};
};

}  // namespace bp::shell::test
