#pragma once

// A machine that passes everything to a headless machine and keeps a copy of
// the screen each time it changed between two input polls, so a test can ask
// afterwards what the user was shown (a message box is gone again once the
// command returns).
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/Font.h"
#include "platform/headless/HeadlessMachine.h"

namespace bp::shell::test {

class ScreenRecorder final : public platform::Machine {
public:
    using Screen = std::array<uint8_t, kScreenBytes>;

    explicit ScreenRecorder(platform::HeadlessMachine& inner) : m_inner(inner) {}

    const std::vector<Screen>& screens() const { return m_screens; }

    // True when some screen shown while input was polled held `text` in
    // `colour` on the rows from y (anywhere along them), drawn with `font`.
    bool showedText(const gfx::Font& font, const std::string& text, uint8_t colour, int y) const
    {
        return screenWithText(font, text, colour, y) != nullptr;
    }

    // The first such screen, or null.
    const Screen* screenWithText(const gfx::Font& font, const std::string& text, uint8_t colour, int y) const
    {
        std::vector<uint8_t> ink(static_cast<std::size_t>(kScreenBytes), 0);
        gfx::drawText(font, 0, 0, 1, text.c_str(), ink.data());
        const int width = static_cast<int>(text.size()) * font.glyphWidth;
        for (const Screen& s : m_screens)
            for (int x = 0; x + width <= kScreenWidth; ++x)
                if (matchesAt(s, ink, x, y, width, font.glyphHeight, colour))
                    return &s;
        return nullptr;
    }

    // --- Machine -------------------------------------------------------------
    uint8_t videoMode() const override { return m_inner.videoMode(); }
    void setVideoMode(uint8_t mode) override { m_inner.setVideoMode(mode); }
    uint8_t* screenMemory() override { return m_inner.screenMemory(); }
    void loadColours(const uint8_t* rgb, int first, int count) override { m_inner.loadColours(rgb, first, count); }
    void readColours(uint8_t* rgb) const override { m_inner.readColours(rgb); }
    void setColour(int index, uint8_t r, uint8_t g, uint8_t b) override { m_inner.setColour(index, r, g, b); }
    void waitRetrace() override { m_inner.waitRetrace(); }
    bool mouseReset() override { return m_inner.mouseReset(); }
    void mouseShowPointer() override { m_inner.mouseShowPointer(); }
    void mouseHidePointer() override { m_inner.mouseHidePointer(); }
    void mouseState(uint16_t& x, uint16_t& y, uint16_t& buttons) override { m_inner.mouseState(x, y, buttons); }
    void mouseMotion(int16_t& dx, int16_t& dy) override { m_inner.mouseMotion(dx, dy); }
    void pollDevices() override
    {
        const uint8_t* now = m_inner.screen();
        if (m_screens.empty() || std::memcmp(m_screens.back().data(), now, kScreenBytes) != 0) {
            m_screens.emplace_back();
            std::memcpy(m_screens.back().data(), now, kScreenBytes);
        }
        m_inner.pollDevices();
    }
    bool keyWaiting() override { return m_inner.keyWaiting(); }
    uint16_t readKey() override { return m_inner.readKey(); }
    void wait(uint32_t microseconds) override { m_inner.wait(microseconds); }
    uint64_t microsecondsNow() const override { return m_inner.microsecondsNow(); }
    platform::TextConsole& console() override { return m_inner.console(); }
    void writeStandardOutput(std::string_view text) override { m_inner.writeStandardOutput(text); }

private:
    static bool matchesAt(const Screen& s, const std::vector<uint8_t>& ink, int x0, int y0, int width, int height,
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

    platform::HeadlessMachine& m_inner;
    std::vector<Screen> m_screens {};
};

}  // namespace bp::shell::test
