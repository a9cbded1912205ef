// The title screen on a headless machine, pass by pass: the walker, the
// progress ring, "Press a key", the colour cycling; and the whole title with
// its end by key or click and the fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <vector>

#include "anim/Title.h"
#include "anim/TitleScreen.h"
#include "files/PcxImage.h"
#include "gfx/Font.h"
#include "input/Input.h"
#include <optional>
#include "platform/PngWriter.h"
#include "StartupRig.h"
#include "TestSupport.h"

namespace bp::anim {
namespace {

using platform::HeadlessMachine;

class Title : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.copyDataFiles();
        ASSERT_EQ(sheet.load("VORLUNE.DAT"), files::PcxResult::Ok);
        devices.emplace();
        machine.setVideoMode(0x13);
        machine.setIdleWhenExhausted(true);
        gfx::initFont(font);
    }

    // Whether the screen shows `text` at (x, y) in `colour`, pixel for pixel
    // where the font inks it.
    bool showsText(const char* text, int x0, int y0, uint8_t colour)
    {
        std::vector<uint8_t> ink(64000);
        gfx::drawText(font, 0, 0, 1, text, ink.data());
        const int width = static_cast<int>(std::strlen(text)) * 8;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < width; ++x)
                if (ink[static_cast<std::size_t>(y * 320 + x)] != 0 && screen.at(x0 + x, y0 + y) != colour)
                    return false;
        return true;
    }

    bp::test::TempFolder folder;
    files::PcxImage sheet;
    HeadlessMachine machine;
    platform::MachineScope scope { machine };
    test::GuardedSurface screen;
    test::GuardedSurface back;
    std::optional<input::Input> devices;
    gfx::Font font;
};

// The walker moves 2 pixels a pass from x = 0 and stops at 190 after pass
// 95; long after (40,000 passes, past any 16-bit count of moves) it still
// walks on the spot there, its frames going 0, 1, ... 9, 8, ... 0, 1, ...
TEST_F(Title, WalkerArrivesAndStays)
{
    TitleScreen title(screen.surface(), back.surface(), font, 4);
    bool skip = true;
    ASSERT_EQ(title.prepare(skip), StartupResult::Ok);
    ASSERT_FALSE(skip);
    for (int pass = 1; pass <= 40000; ++pass) {
        const int cycle = (pass - 1) % 18;
        ASSERT_EQ(title.walkerFrame(), cycle <= 9 ? cycle : 18 - cycle) << "pass " << pass;
        ASSERT_FALSE(title.pass());
        if (pass <= 95) {
            ASSERT_EQ(title.walkerX(), 2 * pass) << "pass " << pass;
        } else if (pass % 997 == 0 || pass == 40000) {
            ASSERT_EQ(title.walkerX(), 190) << "pass " << pass;
            machine.clearColourLoads();
        }
    }
    EXPECT_TRUE(screen.guardsIntact());
    EXPECT_TRUE(back.guardsIntact());
}

// The ring shows frame 0, then frames 4 to 9 at passes 1, 31, ... 151, each
// drawn masked over the picture; "Press a key" stands in colour 200 from pass
// 151 on. Each pass waits for two retraces and one step delay.
TEST_F(Title, ProgressRingAndPressAKey)
{
    TitleScreen title(screen.surface(), back.surface(), font, 4);
    bool skip = true;
    ASSERT_EQ(title.prepare(skip), StartupResult::Ok);
    ASSERT_FALSE(skip);
    auto ringShows = [&](int frame) {
        const int fx = frame < 2 ? 264 + 24 * frame : 24 * (frame - 2);
        const int fy = frame < 2 ? 72 : 96;
        const auto pixels = test::frameOf(sheet, fx, fy, 24, 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const uint8_t c = pixels[static_cast<std::size_t>(y * 24 + x)];
                const uint8_t want = c != 0 ? c : back.at(148 + x, 132 + y);
                if (screen.at(148 + x, 132 + y) != want)
                    return false;
            }
        return true;
    };
    EXPECT_TRUE(ringShows(0));
    int shown = 0;
    for (int pass = 1; pass <= 200; ++pass) {
        const int retraces = machine.retraceWaits();
        const uint64_t before = machine.microsecondsNow();
        ASSERT_FALSE(title.pass());
        EXPECT_EQ(machine.retraceWaits() - retraces, 2);
        EXPECT_GE(machine.microsecondsNow() - before, 976U);
        if (pass <= 151 && (pass - 1) % 30 == 0)
            shown = 4 + (pass - 1) / 30;
        ASSERT_TRUE(ringShows(shown)) << "pass " << pass << ", frame " << shown;
        ASSERT_EQ(showsText("Press a key", 183, 140, 200), pass >= 151) << "pass " << pass;
    }
    EXPECT_EQ(title.nextProgressFrame(), 10);
}

// Between two passes entry i takes the colour of entry i + 1 for
// 36 <= i < 251, entry 251 that of 36, and every other entry stays.
TEST_F(Title, CyclesEntries36To251)
{
    TitleScreen title(screen.surface(), back.surface(), font, 4);
    bool skip = true;
    ASSERT_EQ(title.prepare(skip), StartupResult::Ok);
    ASSERT_FALSE(skip);
    std::array<uint8_t, 768> before {};
    machine.readColours(before.data());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), sheet.palette())) << "the file's colours are loaded";
    for (int pass = 1; pass <= 300; ++pass) {
        ASSERT_FALSE(title.pass());
        std::array<uint8_t, 768> after {};
        machine.readColours(after.data());
        for (int i = 0; i < 256; ++i) {
            const int from = i >= 36 && i < 251 ? i + 1 : (i == 251 ? 36 : i);
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(after[static_cast<std::size_t>(3 * i + k)], before[static_cast<std::size_t>(3 * from + k)])
                    << "entry " << i << " after pass " << pass;
        }
        before = after;
    }
}

// The picture: the frame's 36 outlines (64 outermost, 99 innermost), the
// lettering, the version and credit lines inside the frame.
TEST_F(Title, FrameLetteringAndCredits)
{
    TitleScreen title(screen.surface(), back.surface(), font, 4);
    bool skip = true;
    ASSERT_EQ(title.prepare(skip), StartupResult::Ok);
    ASSERT_FALSE(skip);
    for (int i = 0; i < 36; ++i) {
        // Corners and edge middles clear of the lettering.
        for (auto [x, y] : { std::pair { i, 199 - i }, std::pair { 319 - i, 199 - i }, std::pair { 160, 199 - i },
                             std::pair { i, 120 }, std::pair { 319 - i, 120 } })
            ASSERT_EQ(back.at(x, y), 64 + i) << x << "," << y;
    }
    EXPECT_TRUE(showsText(kCreditLine, 56, 156, 9));
    EXPECT_TRUE(showsText("Version 1.0", 116, 119, 14));
    const auto narrowI = test::frameOf(sheet, 144, 36, 36, 36);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 7; ++x) {
            const uint8_t c = narrowI[static_cast<std::size_t>(y * 36 + x)];
            if (c != 0) {  // neither the A before it nor the N from x = 239 covers it
                ASSERT_EQ(back.at(232 + x, 20 + y), c);
            }
        }
    std::vector<uint8_t> after(screen.surface(), screen.surface() + 64000);
    for (int pass = 1; pass <= 151; ++pass)
        ASSERT_FALSE(title.pass());
    std::array<uint8_t, 768> colours {};
    machine.readColours(colours.data());
    platform::writeIndexedPng(std::string(BITPAINT_PICTURE_DIR) + "/title.png", screen.surface(), 320, 200,
                              colours.data());
}

// A machine whose user keeps typing while the title fades: every wait adds
// a key to the buffer.
class Typist final : public bp::test::ForwardingMachine {
public:
    explicit Typist(HeadlessMachine& inner) : ForwardingMachineTo(inner) {}
    void wait(uint32_t microseconds) override
    {
        if (typing && m_keys.size() < 16)
            m_keys.push_back(0x1E61);
        m_inner.wait(microseconds);
    }
    bool keyWaiting() override { return !m_keys.empty() || m_inner.keyWaiting(); }
    uint16_t readKey() override
    {
        if (m_keys.empty())
            return m_inner.readKey();
        const uint16_t k = m_keys.front();
        m_keys.pop_front();
        return k;
    }
    bool typing { false };

private:
    std::deque<uint16_t> m_keys {};
};

struct EndCase {
    const char* name;
    void (*script)(HeadlessMachine&);
    uint64_t polls;  // until the title ends
};

// A key or a press of either button ends the title after its pass, also
// before "Press a key"; then the screen fades to black, the file's colours
// are loaded again, and no key is left waiting.
TEST_F(Title, KeyOrClickEndsAfterThePassAndFades)
{
    const EndCase cases[] = {
        { "key at once", [](HeadlessMachine& m) { m.key(0x1C0D); }, 1 },
        { "left press", [](HeadlessMachine& m) { m.idle(40).press(1); }, 41 },
        { "right press", [](HeadlessMachine& m) { m.moveTo(100, 100).press(2); }, 2 },
        // Passes 1-150 poll once, from pass 151 on twice: the 152nd poll is
        // the second of pass 151, the first after "Press a key".
        { "key at Press a key", [](HeadlessMachine& m) { m.idle(151).key(0x3920); }, 152 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessMachine local;
        Typist typist(local);
        platform::MachineScope inner(typist);
        input::Input localDevices;
        local.setVideoMode(0x13);
        c.script(local);
        ASSERT_EQ(playTitle(screen.surface(), back.surface(), font, 4), StartupResult::Ok);
        EXPECT_EQ(local.pollCount(), c.polls);
        EXPECT_EQ(local.stepsLeft(), 0U);
        for (int at = 0; at < 64000; ++at)
            ASSERT_EQ(screen.surface()[at], 0) << "black after the fade";
        std::array<uint8_t, 768> colours {};
        local.readColours(colours.data());
        EXPECT_EQ(std::memcmp(colours.data() + 3 * 252, sheet.palette() + 3 * 252, 12), 0);
        EXPECT_EQ(std::memcmp(colours.data(), sheet.palette(), 3 * 36), 0);
    }
    // Keys typed during the fade are dropped.
    HeadlessMachine local;
    Typist typist(local);
    platform::MachineScope inner(typist);
    input::Input localDevices;
    local.setVideoMode(0x13);
    local.key(0x1C0D);
    typist.typing = true;
    ASSERT_EQ(playTitle(screen.surface(), back.surface(), font, 4), StartupResult::Ok);
    EXPECT_FALSE(typist.keyWaiting());
}

}  // namespace
}  // namespace bp::anim
