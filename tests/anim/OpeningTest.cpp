// The opening animation on a headless machine: its picture after the runs,
// its pace, the wait a key cuts short and the fade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "anim/Opening.h"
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

int gradientColour(int y) { return y == 0 ? 255 : 255 - (y - 1) / 4; }

struct RunEnd {
    int frame;
    int x;
};
// Where the eight runs leave their runners, in the order they run.
constexpr RunEnd kRunEnds[] = { { 0, 12 }, { 7, 290 }, { 1, 52 }, { 6, 254 },
                                { 2, 92 }, { 5, 214 }, { 3, 132 }, { 4, 174 } };
constexpr int kRunSteps = 140 + 147 + 120 + 127 + 100 + 107 + 80 + 87;

// The picture after the runs, built from the sheet by the rules of the
// opening: the gradient, each letter's shadow (its row's gradient colour 12
// entries darker) 5 pixels down and right of the letter, and the runners.
std::vector<uint8_t> expectedPicture(const files::PcxImage& sheet)
{
    std::vector<uint8_t> picture(64000);
    for (int y = 0; y < 200; ++y)
        std::fill_n(picture.begin() + y * 320, 320, static_cast<uint8_t>(gradientColour(y)));
    for (int i = 0; i < 6; ++i) {
        const auto letter = test::frameOf(sheet, 50 * i, 0, 50, 50);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                if (letter[static_cast<std::size_t>(y * 50 + x)] != 0)
                    picture[static_cast<std::size_t>((55 + y) * 320 + 15 + 50 * i + x)] =
                        static_cast<uint8_t>(gradientColour(55 + y) - 12);
        test::putMasked(picture.data(), letter, 10 + 50 * i, 50, 50, 50);
    }
    for (const RunEnd& end : kRunEnds)
        test::putMasked(picture.data(), test::frameOf(sheet, 30 * end.frame, 160, 30, 20), end.x, 120, 30, 20);
    return picture;
}

class Opening : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.copyDataFiles();
        ASSERT_EQ(sheet.load("MELBAX.DAT"), files::PcxResult::Ok);
        devices.emplace();
        machine.setVideoMode(0x13);
        gfx::initFont(font);
    }

    bp::test::TempFolder folder;
    files::PcxImage sheet;
    HeadlessMachine machine;
    test::GuardedSurface screen;
    test::GuardedSurface back;
    test::FirstPollWatcher watcher { machine, screen.surface() };
    platform::MachineScope scope { watcher };
    std::optional<input::Input> devices;
    gfx::Font font;
};

// After the runs the screen and the back buffer hold the gradient, the
// shadows, the letters and the eight runners where their runs end; nothing
// was written outside either surface; the runs took one step delay a step.
TEST_F(Opening, PictureAfterTheRuns)
{
    machine.key(0x1C0D);
    ASSERT_EQ(playOpening(screen.surface(), back.surface(), font, 4), StartupResult::Ok);

    const auto expected = expectedPicture(sheet);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(watcher.picture[static_cast<std::size_t>(y * 320 + x)], expected[static_cast<std::size_t>(y * 320 + x)])
                << "screen at " << x << "," << y;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), back.surface())) << "the back buffer keeps the picture";
    for (int x = 0; x < 320; ++x) {
        EXPECT_EQ(watcher.picture[static_cast<std::size_t>(x)], 255);
        EXPECT_EQ(watcher.picture[static_cast<std::size_t>(199 * 320 + x)], 206);
    }
    EXPECT_TRUE(screen.guardsIntact());
    EXPECT_TRUE(back.guardsIntact());
    EXPECT_EQ(watcher.microsecondsAtFirstPoll, uint64_t { kRunSteps } * 976 + 19520);
    EXPECT_TRUE(std::equal(watcher.colours.begin(), watcher.colours.end(), sheet.palette()));

    platform::writeIndexedPng(std::string(BITPAINT_PICTURE_DIR) + "/opening.png", watcher.picture.data(), 320, 200,
                              watcher.colours.data());
}

struct WaitCase {
    const char* name;
    void (*script)(HeadlessMachine&);
    uint64_t polls;
};

// The final wait: a key or a press of either button ends it at once (a key
// pressed during the runs waits in the buffer and is taken by the first
// poll); movement and releases do not; without them it ends after 200 polls.
TEST_F(Opening, WaitEndsOnKeyOrPress)
{
    const WaitCase cases[] = {
        { "key", [](HeadlessMachine& m) { m.key(0x1E61); }, 1 },
        { "left press", [](HeadlessMachine& m) { m.idle(3).press(1); }, 4 },
        { "right press", [](HeadlessMachine& m) { m.moveTo(30, 30).press(2); }, 2 },
        { "movement and release only", [](HeadlessMachine& m) { m.moveTo(40, 40).moveTo(50, 50).release(1); }, 200 },
        { "nothing", [](HeadlessMachine&) {}, 200 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessMachine local;
        platform::MachineScope inner(local);
        input::Input localDevices;
        local.setVideoMode(0x13);
        local.setIdleWhenExhausted(true);
        c.script(local);
        std::vector<uint8_t> s(64000);
        std::vector<uint8_t> b(64000);
        ASSERT_EQ(playOpening(s.data(), b.data(), font, 4), StartupResult::Ok);
        EXPECT_EQ(local.pollCount(), c.polls);
    }
}

// The fade: one colour load per retrace, each component one step lower, the
// brightest reaching 0 after as many steps as its value, each followed by
// the fade delay; then the screen is cleared and the file's colours loaded
// again.
TEST_F(Opening, FadesToBlackAndPutsTheColoursBack)
{
    machine.key(0x1C0D);
    machine.clearColourLoads();
    ASSERT_EQ(playOpening(screen.surface(), back.surface(), font, 4), StartupResult::Ok);
    const auto& loads = machine.colourLoads();
    const int brightest = *std::max_element(sheet.palette(), sheet.palette() + 768);
    // The file's palette, the fade's passes, the palette again.
    ASSERT_EQ(loads.size(), static_cast<std::size_t>(1 + brightest + 1 + 1));
    for (int pass = 1; pass <= brightest + 1; ++pass) {
        const auto& table = loads[static_cast<std::size_t>(pass)].table;
        for (int i = 0; i < 768; ++i)
            ASSERT_EQ(table[static_cast<std::size_t>(i)], std::max(0, sheet.palette()[i] - pass)) << "pass " << pass;
        if (pass > 1) {
            EXPECT_GE(loads[static_cast<std::size_t>(pass)].microseconds - loads[static_cast<std::size_t>(pass - 1)].microseconds,
                      29280U);
        }
    }
    EXPECT_TRUE(std::equal(loads.back().table.begin(), loads.back().table.end(), sheet.palette()));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(screen.at(x, y), 0);
}

}  // namespace
}  // namespace bp::anim
