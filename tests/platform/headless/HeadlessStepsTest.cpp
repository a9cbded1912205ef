// The scripted step that moves the pointer and lets go of a button in one
// poll: the driver then reports both the motion and the new button state at
// once, as it does for a real hand that releases while the mouse travels.
// Steps made on demand by a source once the script is used up.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "platform/headless/HeadlessMachine.h"

namespace bp::platform {
namespace {

struct DriverView {
    uint16_t x { 0 };
    uint16_t y { 0 };
    uint16_t buttons { 0 };
    int16_t dx { 0 };
    int16_t dy { 0 };
};

DriverView look(HeadlessMachine& m)
{
    DriverView v;
    m.mouseState(v.x, v.y, v.buttons);
    m.mouseMotion(v.dx, v.dy);
    return v;
}

TEST(HeadlessReleaseAt, MovesAndReleasesInOnePoll)
{
    struct Case {
        const char* name;
        int x, y;
        uint16_t down, released;
        uint16_t buttonsAfter;
        int16_t dx, dy;  // in the driver's 640 x 200 space
        int atX, atY;    // where the pointer ends (screen pixels)
    };
    static const Case kCases[] = {
        { "left, moving right", 110, 50, 1, 1, 0, 20, 0, 110, 50 },
        { "right, moving up-left", 95, 40, 2, 2, 0, -10, -10, 95, 40 },
        { "left of both, down", 100, 70, 3, 1, 2, 0, 20, 100, 70 },
        { "off the screen stays on it", 400, -5, 1, 1, 0, 438, -50, 319, 0 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        HeadlessMachine m;
        ASSERT_TRUE(m.mouseReset());
        m.moveTo(100, 50).press(c.down).releaseAt(c.x, c.y, c.released);
        EXPECT_EQ(m.stepsLeft(), 3U);
        m.pollDevices();
        m.pollDevices();
        look(m);  // empty the motion counters
        m.pollDevices();
        EXPECT_EQ(m.stepsLeft(), 0U);
        DriverView v = look(m);
        EXPECT_EQ(v.buttons, c.buttonsAfter);
        EXPECT_EQ(v.dx, c.dx);
        EXPECT_EQ(v.dy, c.dy);
        EXPECT_EQ(m.pointerX(), c.atX);
        EXPECT_EQ(m.pointerY(), c.atY);
        EXPECT_EQ(v.x, c.atX * 2);
        EXPECT_EQ(v.y, c.atY);
    }
}

// The script goes first; after it each poll takes one step from the source,
// which may end the run by throwing. Without a source an empty script still
// throws ScriptExhausted.
TEST(HeadlessStepSource, FeedsPollsOnceTheScriptIsEmpty)
{
    HeadlessMachine m;
    ASSERT_TRUE(m.mouseReset());
    int made = 0;
    m.setStepSource([&made] {
        ++made;
        if (made == 1)
            return InputStep { InputStep::Kind::MoveTo, 40, 30, 0 };
        if (made == 2)
            return InputStep { InputStep::Kind::Press, 0, 0, 2 };
        if (made == 3)
            return InputStep { InputStep::Kind::Key, 0, 0, 0x1E61 };
        throw std::runtime_error("source ended");
    });
    m.moveTo(10, 20);
    m.pollDevices();
    EXPECT_EQ(made, 0) << "the script step comes first";
    EXPECT_EQ(m.pointerX(), 10);
    m.pollDevices();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(m.pointerX(), 40);
    EXPECT_EQ(m.pointerY(), 30);
    m.pollDevices();
    EXPECT_EQ(m.buttonsDown(), 2);
    m.pollDevices();
    ASSERT_TRUE(m.keyWaiting());
    EXPECT_EQ(m.readKey(), 0x1E61);
    EXPECT_THROW(m.pollDevices(), std::runtime_error);
    EXPECT_EQ(m.pollCount(), 5U);

    m.setStepSource({});
    EXPECT_THROW(m.pollDevices(), ScriptExhausted);
}

}  // namespace
}  // namespace bp::platform
