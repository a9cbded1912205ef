#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "input/Input.h"
#include "platform/KeyCodes.h"
#include "input/Mouse.h"
#include "platform/headless/HeadlessMachine.h"

namespace bp::input {
namespace {

namespace key = platform::key;

using platform::HeadlessMachine;

// One poll: the device mask passed and the event expected back.
struct Poll {
    uint16_t mask;
    EventKind kind;
    uint16_t state;
};

struct Sequence {
    std::string name;
    // Script steps, one taken in by each poll.
    std::function<void(HeadlessMachine&)> script;
    std::vector<Poll> polls;
};

constexpr uint16_t kAll = kAllDevices;
constexpr EventKind kNoEvent = EventKind::None;
constexpr EventKind kMouseEvent = EventKind::Mouse;
constexpr EventKind kKeyEvent = EventKind::Key;

std::vector<Sequence> sequences()
{
    using namespace mouse_bits;
    return {
        { "NothingHappens", [](HeadlessMachine& m) { m.idle(2); },
          { { kAll, kNoEvent, 0 }, { kAll, kNoEvent, 0 } } },
        { "LeftPressHeldHeldRelease", [](HeadlessMachine& m) { m.press(1).idle(2).release(1).idle(); },
          { { kAll, kMouseEvent, LeftPressed }, { kAll, kMouseEvent, LeftHeld }, { kAll, kMouseEvent, LeftHeld },
            { kAll, kMouseEvent, LeftReleased }, { kAll, kNoEvent, 0 } } },
        { "RightPressHeldRelease", [](HeadlessMachine& m) { m.press(2).idle().release(2); },
          { { kAll, kMouseEvent, RightPressed }, { kAll, kMouseEvent, RightHeld },
            { kAll, kMouseEvent, RightReleased } } },
        { "BothButtonsTogether", [](HeadlessMachine& m) { m.press(3).release(1).release(2); },
          { { kAll, kMouseEvent, LeftPressed | RightPressed }, { kAll, kMouseEvent, LeftReleased | RightHeld },
            { kAll, kMouseEvent, RightReleased } } },
        { "MovementDirections",
          [](HeadlessMachine& m) { m.moveTo(100, 100).moveTo(90, 100).moveTo(95, 90).moveTo(95, 95); },
          { { kAll, kMouseEvent, MovedRight | MovedDown }, { kAll, kMouseEvent, MovedLeft },
            { kAll, kMouseEvent, MovedRight | MovedUp }, { kAll, kMouseEvent, MovedDown } } },
        { "MoveWithButtonHeld", [](HeadlessMachine& m) { m.press(1).moveTo(3, 0); },
          { { kAll, kMouseEvent, LeftPressed }, { kAll, kMouseEvent, LeftHeld | MovedRight } } },
        // The move is taken in by a keyboard-only poll, so the next poll sees
        // the movement and the release together.
        { "MovementWithRelease", [](HeadlessMachine& m) { m.press(1).moveTo(10, 0).release(1); },
          { { kAll, kMouseEvent, LeftPressed }, { kDeviceKeyboard, kNoEvent, 0 },
            { kAll, kMouseEvent, MovedRight | LeftReleased } } },
        // A key buffered while only the mouse was looked at is read in the
        // poll of the press: the key alone is reported, and the press is lost.
        { "KeyWithPressReportedAlone", [](HeadlessMachine& m) { m.key(key::Enter).press(1).idle(); },
          { { kDeviceMouse, kNoEvent, 0 }, { kAll, kKeyEvent, key::Enter }, { kAll, kMouseEvent, LeftHeld } } },
        { "KeyWithReleaseReportedAlone", [](HeadlessMachine& m) { m.press(1).key(key::Esc).release(1).idle(); },
          { { kAll, kMouseEvent, LeftPressed }, { kDeviceMouse, kMouseEvent, LeftHeld },
            { kAll, kKeyEvent, key::Esc }, { kAll, kNoEvent, 0 } } },
        { "PressAndReleaseBetweenPollsUnseen", [](HeadlessMachine& m) { m.press(1).release(1).idle(); },
          { { kDeviceKeyboard, kNoEvent, 0 }, { kDeviceKeyboard, kNoEvent, 0 }, { kAll, kNoEvent, 0 } } },
        { "KeysInOrder", [](HeadlessMachine& m) { m.key(key::AltF).key(key::Left); },
          { { kAll, kKeyEvent, key::AltF }, { kAll, kKeyEvent, key::Left } } },
        // The mouse is not looked at without its bit: the button state is kept
        // for the next poll that looks.
        { "KeyboardOnlyPollsLeaveTheButtonsAlone", [](HeadlessMachine& m) { m.press(1).idle(); },
          { { kDeviceKeyboard, kNoEvent, 0 }, { kAll, kMouseEvent, mouse_bits::LeftPressed } } },
    };
}

class PollSequence : public ::testing::TestWithParam<Sequence> {};

TEST_P(PollSequence, ReportsTheExpectedEventAtEachPoll)
{
    HeadlessMachine m { HeadlessMachine::Options { platform::Machine::kGraphicsMode, true } };
    platform::MachineScope scope { m };
    Input devices;
    m.moveTo(0, 0);
    m.pollDevices();
    int16_t dx = 0, dy = 0;
    mouse().motion(dx, dy);  // start with the counters empty

    const Sequence& s = GetParam();
    s.script(m);
    for (std::size_t i = 0; i < s.polls.size(); ++i) {
        const Event e = devices.pollInput(s.polls[i].mask);
        EXPECT_EQ(e.kind(), s.polls[i].kind) << "poll " << i;
        EXPECT_EQ(e.word(), s.polls[i].state) << "poll " << i << " state 0x" << std::hex << e.word();
        // The word is the key code for a key, else the mouse bits; never both.
        EXPECT_EQ(e.keyCode(), e.isKey() ? s.polls[i].state : 0) << "poll " << i;
        EXPECT_EQ(e.buttons(), e.isKey() ? 0 : s.polls[i].state) << "poll " << i;
    }
    EXPECT_EQ(m.stepsLeft(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Sequences, PollSequence, ::testing::ValuesIn(sequences()),
                         [](const auto& param) { return param.param.name; });

TEST(PollInput, ButtonHistoryIsSharedBetweenCallers)
{
    HeadlessMachine m { HeadlessMachine::Options { platform::Machine::kGraphicsMode, true } };
    platform::MachineScope scope { m };
    Input input;
    m.press(1).idle();
    EXPECT_EQ(input.pollInput().buttons(), mouse_bits::LeftPressed);
    EXPECT_TRUE(input.leftWasDown());
    // Another loop polling next sees the button as held, not pressed again.
    const Event held = devices().pollInput();
    EXPECT_EQ(held.buttons(), mouse_bits::LeftHeld);
    EXPECT_TRUE(held.leftHeld());
    EXPECT_TRUE(held.leftDown());
    EXPECT_FALSE(held.leftPressed());
}

TEST(PollInput, EveryEventCarriesThePointerPositionOfItsPoll)
{
    HeadlessMachine m { HeadlessMachine::Options { platform::Machine::kGraphicsMode, true } };
    platform::MachineScope scope { m };
    Input input;
    m.moveTo(120, 80).key(key::Enter).idle();
    const Event moved = input.pollInput();
    const Event keyed = input.pollInput();
    const Event nothing = input.pollInput();
    for (const Event& e : { moved, keyed, nothing }) {
        EXPECT_EQ(e.x(), 120);
        EXPECT_EQ(e.y(), 80);
    }
    EXPECT_TRUE(moved.isMouse());
    EXPECT_TRUE(keyed.isKey(key::Enter));
    EXPECT_EQ(nothing.kind(), EventKind::None);
}

TEST(PollInput, AnExhaustedScriptEndsTheLoopInsteadOfHanging)
{
    HeadlessMachine m { HeadlessMachine::Options { platform::Machine::kGraphicsMode, true } };
    platform::MachineScope scope { m };
    Input input;
    EXPECT_THROW(input.pollInput(), platform::ScriptExhausted);
}

// A close request is reported alone, in place of what else the poll found;
// the devices are read at the next poll, so nothing is lost.
TEST(PollInput, ACloseRequestComesAloneAndTheRestFollows)
{
    HeadlessMachine m { HeadlessMachine::Options { platform::Machine::kGraphicsMode, true } };
    platform::MachineScope scope { m };
    Input input;
    m.moveTo(50, 60).key(key::Enter).press(1).closeRequest().idle();
    EXPECT_FALSE(input.pollInput().isClose());  // the move
    input.pollInput();  // Enter reads at once...
    const Event close = [&] {
        input.pollInput();  // ...the press
        return input.pollInput();
    }();
    EXPECT_TRUE(close.isClose());
    EXPECT_EQ(close.x(), 50);
    EXPECT_EQ(close.y(), 60);
    EXPECT_EQ(input.pollInput().buttons(), mouse_bits::LeftHeld);
}

// A spent press: the left button's bits stay out of the events until the
// button is up again, the release included; the right button and movement
// still come; the next press is reported as usual.
TEST(PollInput, ASpentPressIsLeftOutUntilReleased)
{
    HeadlessMachine m { HeadlessMachine::Options { platform::Machine::kGraphicsMode, true } };
    platform::MachineScope scope { m };
    Input input;
    m.moveTo(10, 10);
    input.pollInput();
    input.spendPress();  // nothing down: nothing to spend
    EXPECT_FALSE(input.leftPressSpent());
    EXPECT_FALSE(input.rightPressSpent());
    m.press(1).idle().moveTo(20, 10).press(2).release(3).press(1);
    EXPECT_TRUE(input.pollInput().leftPressed());
    input.spendPress();
    EXPECT_FALSE(input.rightPressSpent()) << "the right button was up";
    EXPECT_EQ(input.pollInput().kind(), EventKind::None);
    EXPECT_EQ(input.pollInput().buttons(), mouse_bits::MovedRight);
    EXPECT_EQ(input.pollInput().buttons(), mouse_bits::RightPressed);
    EXPECT_EQ(input.pollInput().buttons(), mouse_bits::RightReleased);
    EXPECT_FALSE(input.leftPressSpent());
    EXPECT_EQ(input.pollInput().buttons(), mouse_bits::LeftPressed);
}

// Both buttons down when the press is spent: each stays out until it is up,
// whichever goes first; movement still comes.
TEST(PollInput, ASpentPressOfBothButtonsLeavesOutBoth)
{
    HeadlessMachine m { HeadlessMachine::Options { platform::Machine::kGraphicsMode, true } };
    platform::MachineScope scope { m };
    Input input;
    m.moveTo(10, 10);
    input.pollInput();
    m.press(3).moveTo(20, 10).release(2).idle().release(1).press(2);
    EXPECT_EQ(input.pollInput().buttons(), mouse_bits::LeftPressed | mouse_bits::RightPressed);
    input.spendPress();
    EXPECT_TRUE(input.leftPressSpent());
    EXPECT_TRUE(input.rightPressSpent());
    EXPECT_EQ(input.pollInput().buttons(), mouse_bits::MovedRight);
    EXPECT_EQ(input.pollInput().kind(), EventKind::None) << "the right release is spent";
    EXPECT_FALSE(input.rightPressSpent());
    EXPECT_TRUE(input.leftPressSpent());
    EXPECT_EQ(input.pollInput().kind(), EventKind::None) << "the left hold is spent";
    EXPECT_EQ(input.pollInput().kind(), EventKind::None) << "the left release is spent";
    EXPECT_FALSE(input.leftPressSpent());
    EXPECT_EQ(input.pollInput().buttons(), mouse_bits::RightPressed);
}

}  // namespace
}  // namespace bp::input
