#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "input/Events.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "platform/headless/HeadlessMachine.h"

namespace bp::input {
namespace {

using platform::HeadlessMachine;

// One poll: the device mask passed and the event expected back.
struct Poll {
    uint16_t mask;
    uint16_t kind;
    uint16_t state;
};

struct Sequence {
    std::string name;
    // Script steps, one taken in by each poll.
    std::function<void(HeadlessMachine&)> script;
    std::vector<Poll> polls;
};

constexpr uint16_t kAll = kDeviceMouse | kDeviceKeyboard;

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
    startInput();
    m.moveTo(0, 0);
    m.pollDevices();
    int16_t dx = 0, dy = 0;
    mouse().motion(dx, dy);  // start with the counters empty

    const Sequence& s = GetParam();
    s.script(m);
    for (std::size_t i = 0; i < s.polls.size(); ++i) {
        uint16_t kind = 0xFFFF;
        uint16_t state = 0xFFFF;
        pollInput(s.polls[i].mask, kind, state);
        EXPECT_EQ(kind, s.polls[i].kind) << "poll " << i;
        EXPECT_EQ(state, s.polls[i].state) << "poll " << i << " state 0x" << std::hex << state;
    }
    EXPECT_EQ(m.stepsLeft(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Sequences, PollSequence, ::testing::ValuesIn(sequences()),
                         [](const auto& param) { return param.param.name; });

TEST(PollInput, ButtonHistoryIsSharedBetweenCallers)
{
    HeadlessMachine m { HeadlessMachine::Options { platform::Machine::kGraphicsMode, true } };
    platform::MachineScope scope { m };
    startInput();
    m.press(1).idle();
    uint16_t kind = 0, state = 0;
    pollInput(deviceMask, kind, state);
    EXPECT_EQ(state, mouse_bits::LeftPressed);
    EXPECT_EQ(leftWasDown, 1);
    // Another loop polling next sees the button as held, not pressed again.
    pollInput(deviceMask, kind, state);
    EXPECT_EQ(state, mouse_bits::LeftHeld);
}

TEST(PollInput, AnExhaustedScriptEndsTheLoopInsteadOfHanging)
{
    HeadlessMachine m { HeadlessMachine::Options { platform::Machine::kGraphicsMode, true } };
    platform::MachineScope scope { m };
    startInput();
    uint16_t kind = 0, state = 0;
    EXPECT_THROW(pollInput(deviceMask, kind, state), platform::ScriptExhausted);
}

}  // namespace
}  // namespace bp::input
