// The scripted step that moves the pointer and lets go of a button in one
// poll: the driver then reports both the motion and the new button state at
// once, as it does for a real hand that releases while the mouse travels.
#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace
}  // namespace bp::platform
