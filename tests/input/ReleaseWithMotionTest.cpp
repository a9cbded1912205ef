// A release in the same poll as a movement: the state word carries both the
// released bit and the direction bits, so it is never exactly 0x0100/0x0200.
#include <gtest/gtest.h>

#include <cstdint>

#include "input/Input.h"
#include "input/Mouse.h"
#include "platform/headless/HeadlessMachine.h"

namespace bp::input {
namespace {

using platform::HeadlessMachine;

TEST(ReleaseWithMotion, StateWordHoldsTheReleaseAndTheDirections)
{
    struct Case {
        const char* name;
        uint16_t button;
        int x, y;
        uint16_t state;
    };
    static const Case kCases[] = {
        { "left, right", 1, 110, 50, 0x0102 },
        { "left, left and down", 1, 90, 60, 0x0109 },
        { "right, up", 2, 100, 30, 0x0204 },
        { "left, in place", 1, 100, 50, 0x0100 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        HeadlessMachine m { HeadlessMachine::Options { platform::Machine::kGraphicsMode, true } };
        platform::MachineScope scope { m };
        Input devices;
        m.moveTo(100, 50).press(c.button).releaseAt(c.x, c.y, c.button);
        devices.pollInput();  // the move
        EXPECT_EQ(devices.pollInput().buttons(), c.button == 1 ? mouse_bits::LeftPressed : mouse_bits::RightPressed);
        const Event e = devices.pollInput();
        EXPECT_EQ(e.kind(), EventKind::Mouse);
        EXPECT_EQ(e.buttons(), c.state) << std::hex << e.buttons();
        EXPECT_EQ(e.leftReleased(), c.button == 1);
        EXPECT_EQ(e.rightReleased(), c.button == 2);
        EXPECT_EQ(e.x(), c.x);
        EXPECT_EQ(e.y(), c.y);
        EXPECT_FALSE(devices.leftWasDown());
        EXPECT_FALSE(devices.rightWasDown());
        EXPECT_EQ(mouse().buttons(), 0);
    }
}

}  // namespace
}  // namespace bp::input
