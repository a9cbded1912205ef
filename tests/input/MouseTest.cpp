/*
 * Drives the mouse and keyboard devices on a simulated machine. Calls such as moveTo, press and
 * key queue steps, and each poll takes one of them, so a test polls once per step before it reads
 * the result. Show, hide, suspend and resume are checked through the driver's pointer counter,
 * where 0 means visible and a negative value hidden. mouse() reaches the newest Input still alive,
 * which is why the devices are built before anything is called on it.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "input/Input.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "platform/KeyCodes.h"
#include "platform/headless/HeadlessMachine.h"
#include "support/CaseNames.h"

namespace bp::input {
namespace {

class MouseTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the Input is created and
    // destroyed while the scope on the machine is still open. The true gives the machine a mouse
    // driver; MouseWithoutDriver passes false.
    platform::HeadlessMachine m { platform::HeadlessMachine::Options { platform::Machine::kGraphicsMode, true } };
    platform::MachineScope scope { m };
    Input devices {};
};

TEST_F(MouseTest, StartsPresentAndHiddenWithTheDriverReset)
{
    EXPECT_TRUE(mouse().isPresent());
    EXPECT_FALSE(mouse().isShown());
    EXPECT_EQ(m.pointerCounter(), -1);
}

TEST_F(MouseTest, ShowAndHideDoNotCount)
{
    mouse().show();
    // The repeat must not count: from a counter of 1, the single hide below would leave 0 and the
    // pointer visible.
    mouse().show();
    EXPECT_TRUE(m.pointerVisible());
    mouse().hide();
    EXPECT_FALSE(mouse().isShown());
    EXPECT_EQ(m.pointerCounter(), -1);
    mouse().hide();  // already hidden: the driver is not called
    EXPECT_EQ(m.pointerCounter(), -1);
}

// Two suspends passed on to the driver would take the counter from -1 to -3, and a resume passed
// on would raise it and could show a pointer the program wants hidden.
TEST_F(MouseTest, SuspendAndResumeDoNothingWhileHidden)
{
    mouse().suspend();
    mouse().suspend();
    EXPECT_EQ(m.pointerCounter(), -1);
    mouse().resume();
    EXPECT_EQ(m.pointerCounter(), -1);
    EXPECT_FALSE(mouse().isShown());
}

TEST_F(MouseTest, SuspendAndResumeBracketDrawingWhileShownAndNest)
{
    mouse().show();
    {
        // The guard suspends when built and resumes at the end of its block, so the counter runs
        // 0, -1, -2 and back to 0.
        PointerSuspended outer;
        EXPECT_EQ(m.pointerCounter(), -1);
        {
            PointerSuspended inner;
            EXPECT_EQ(m.pointerCounter(), -2);
        }
        EXPECT_FALSE(m.pointerVisible());
    }
    EXPECT_TRUE(m.pointerVisible());
    EXPECT_TRUE(mouse().isShown());
    // Were the counter to rise to 1 here, the next suspend would only bring it to 0 and the
    // pointer would stay visible while drawing.
    mouse().resume();  // surplus resume while visible
    EXPECT_EQ(m.pointerCounter(), 0);
    mouse().suspend();
    EXPECT_FALSE(m.pointerVisible());
    EXPECT_TRUE(mouse().isShown());  // the flag is unchanged by suspend
}

struct Place {
    int x;
    int y;
};

class MousePosition : public MouseTest, public ::testing::WithParamInterface<Place> {};

TEST_P(MousePosition, ReadsInScreenPixels)
{
    Place p = GetParam();
    m.moveTo(p.x, p.y);
    m.pollDevices();
    // No place has -1 as a coordinate, so even the case at 0, 0 passes only if position() writes
    // both values.
    int16_t x = -1;
    int16_t y = -1;
    mouse().position(x, y);
    EXPECT_EQ(x, p.x);
    EXPECT_EQ(y, p.y);
}

INSTANTIATE_TEST_SUITE_P(Places, MousePosition,
                         ::testing::Values(Place { 0, 0 }, Place { 319, 199 }, Place { 160, 100 }, Place { 1, 198 }),
                         [](const auto& caseInfo) { return bp::test::caseName("At", caseInfo.param.x, caseInfo.param.y); });

struct Move {
    Place from;
    Place to;
    int16_t dx;
    int16_t dy;
};

class MouseMotion : public MouseTest, public ::testing::WithParamInterface<Move> {};

TEST_P(MouseMotion, CountsTheMovementSinceTheLastReadingWithItsSign)
{
    Move mv = GetParam();
    m.moveTo(mv.from.x, mv.from.y).moveTo(mv.to.x, mv.to.y);
    m.pollDevices();
    int16_t dx = 0;
    int16_t dy = 0;
    // This reading uses up the movement as far as mv.from, so the next one covers only the second
    // step: 100 to 90 gives -10.
    mouse().motion(dx, dy);  // counters since the reset
    m.pollDevices();
    mouse().motion(dx, dy);
    EXPECT_EQ(dx, mv.dx);
    EXPECT_EQ(dy, mv.dy);
    mouse().motion(dx, dy);  // read again: nothing moved since
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

INSTANTIATE_TEST_SUITE_P(Moves, MouseMotion,
                         ::testing::Values(Move { { 100, 50 }, { 90, 50 }, -10, 0 },
                                           Move { { 100, 50 }, { 110, 50 }, 10, 0 },
                                           Move { { 100, 50 }, { 100, 40 }, 0, -10 },
                                           Move { { 100, 50 }, { 99, 51 }, -1, 1 },
                                           Move { { 0, 0 }, { 319, 199 }, 319, 199 }),
                         [](const auto& caseInfo) {
                             const Move& mv = caseInfo.param;
                             return bp::test::caseName("From", mv.from.x, mv.from.y, "To", mv.to.x, mv.to.y);
                         });

TEST_F(MouseTest, ButtonsReportTheDriversBits)
{
    // The arguments are bit masks, one step per poll: 1, then 1 | 2 = 3, then 3 without bit 1 = 2.
    m.press(1).press(2).release(1);
    m.pollDevices();
    EXPECT_EQ(mouse().buttons(), 1);
    m.pollDevices();
    EXPECT_EQ(mouse().buttons(), 3);
    m.pollDevices();
    EXPECT_EQ(mouse().buttons(), 2);
}

TEST(MouseWithoutDriver, EveryOperationIsHarmlessAndReadsZero)
{
    platform::HeadlessMachine m { platform::HeadlessMachine::Options { platform::Machine::kGraphicsMode, false } };
    platform::MachineScope scope { m };
    Input devices;
    EXPECT_FALSE(mouse().isPresent());
    mouse().show();
    EXPECT_FALSE(mouse().isShown());
    EXPECT_FALSE(m.pointerVisible());
    // Three steps for the three polls below; without a driver none of them may surface as an
    // event.
    m.moveTo(200, 100).moveTo(100, 50).press(1);
    for (int i = 0; i < 3; ++i) {
        const Event e = devices.pollInput();
        EXPECT_EQ(e.kind(), EventKind::None);
        EXPECT_EQ(e.word(), 0);
        EXPECT_EQ(e.x(), 0);
        EXPECT_EQ(e.y(), 0);
    }
    // Starting at 5 shows that the zeros are written, not merely left over.
    int16_t x = 5, y = 5, dx = 5, dy = 5;
    mouse().position(x, y);
    mouse().motion(dx, dy);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(mouse().buttons(), 0);
}

TEST_F(MouseTest, NewDevicesResetTheDriverAndThePollingState)
{
    mouse().show();
    // Mask 3 presses both buttons in one step, so a single poll sets both flags.
    m.press(3);
    devices.pollInput();
    ASSERT_TRUE(devices.leftWasDown());
    ASSERT_TRUE(devices.rightWasDown());
    {
        // Building a second Input resets the shared driver: the counter falls from 0 to -1, and
        // the new button flags start clear although the script never released the buttons.
        Input fresh;
        EXPECT_EQ(&mouse(), &fresh.mouse());
        EXPECT_FALSE(mouse().isShown());
        EXPECT_EQ(m.pointerCounter(), -1);
        EXPECT_FALSE(fresh.leftWasDown());
        EXPECT_FALSE(fresh.rightWasDown());
    }
    // The older devices are the program's again once the new ones have gone.
    EXPECT_EQ(&mouse(), &devices.mouse());
    static_assert(kAllDevices == (kDeviceMouse | kDeviceKeyboard));
}

TEST_F(MouseTest, ReadKeyNeverWaitsAndGivesScanAndCharacter)
{
    m.setIdleWhenExhausted(true);
    EXPECT_EQ(readKey(), 0);
    // Both keys are polled in before the first read, so they must come out in order. The high byte
    // is the scan code and the low byte the character: Alt+X gives 0x2D and 0, Esc gives 0x01 and
    // 0x1B.
    m.key(platform::key::AltX).key(platform::key::Esc);
    m.pollDevices();
    m.pollDevices();
    uint16_t alt = readKey();
    EXPECT_EQ(alt, 0x2D00);
    EXPECT_EQ(alt & 0xFF, 0);
    EXPECT_EQ(readKey(), 0x011B);
    EXPECT_EQ(readKey(), 0);
}

}  // namespace
}  // namespace bp::input
