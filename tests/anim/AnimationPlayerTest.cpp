// The players on the headless machine: the frames shown and where, the waits
// between them (the virtual clock makes each frame interval exactly the wait),
// the speed, direction and step keys in all their forms, the edges, and the
// screen put back after Esc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/AnimationPlayer.h"
#include "doc/SequenceParsing.h"
#include "platform/KeyCodes.h"
#include "platform/UsKeyboard.h"
#include "PlayerRun.h"

namespace bp::anim {
namespace {

namespace key = platform::key;

using test::PlayerRun;
using P = AnimationPlayer;
using doc::SequenceSet;

// Parses a Quick Animate field against the run's own sprites. Fields count sprites from 1 while
// the frames recorded by the run count from 0, so "1-3" shows up as 0, 1, 2 in the tests.
SequenceSet quickSet(const PlayerRun& run, std::string_view field)
{
    SequenceSet set;
    EXPECT_EQ(parseQuickAnimate(field, *run.sprites, set), files::ParseResult::Accepted) << field;
    return set;
}

// The arguments go left, right, up, down, stop, the order in which the parser takes them. An empty
// field is accepted too, so a test can fill just the lists it needs.
SequenceSet fullSet(const PlayerRun& run, std::string_view left, std::string_view right, std::string_view up,
                    std::string_view down, std::string_view stop)
{
    SequenceSet set;
    EXPECT_EQ(parseFullAnimate({ left, right, up, down, stop }, *run.sprites, set), files::ParseResult::Accepted);
    return set;
}

TEST(PlayerKeys, EveryFormOfEachKeyOnAnyLayout)
{
    struct Case {
        uint16_t code;
        PlayerKey key;
        const char* name;
    };
    // The low byte of a code is the character and the high byte the key's position. Minus is known
    // by its character, 0x2D, at three positions, while z at 0x15, the place of y on a US
    // keyboard, is no key of the players. The arrows have no character and go by position. Ctrl+[
    // shares the character 0x1B with Esc yet must not quit, so the character alone is not enough
    // there.
    const Case cases[] = {
        { 0x011B, PlayerKey::Quit, "Esc" },
        { 0x0C2D, PlayerKey::Slower, "-" },
        { 0x0C5F, PlayerKey::Slower, "_" },
        { 0x4A2D, PlayerKey::Slower, "keypad -" },
        { 0x352D, PlayerKey::Slower, "- where a German layout has it" },
        { 0x0D2B, PlayerKey::Faster, "+" },
        { 0x0D3D, PlayerKey::Faster, "=" },
        { 0x4E2B, PlayerKey::Faster, "keypad +" },
        { 0x1B2B, PlayerKey::Faster, "+ where a German layout has it" },
        { 0x0B3D, PlayerKey::Faster, "= where a German layout has it (shifted 0)" },
        { 0x1F13, PlayerKey::ResetSpeed, "Ctrl+S" },
        { 0x4B00, PlayerKey::Left, "Left" },
        { 0x4D00, PlayerKey::Right, "Right" },
        { 0x4800, PlayerKey::Up, "Up" },
        { 0x5000, PlayerKey::Down, "Down" },
        { 0x3920, PlayerKey::Stop, "Space" },
        { 0x2D58, PlayerKey::XStepUp, "X" },
        { 0x2D78, PlayerKey::XStepDown, "x" },
        { 0x1559, PlayerKey::YStepUp, "Y" },
        { 0x1579, PlayerKey::YStepDown, "y" },
        { 0x2C59, PlayerKey::YStepUp, "Y where a German layout has it" },
        { 0x2C79, PlayerKey::YStepDown, "y where a German layout has it" },
        // Not the players' keys.
        { 0x157A, PlayerKey::None, "z where a German layout has it" },
        { 0x2C7A, PlayerKey::None, "z" },
        { 0x2D00, PlayerKey::None, "Alt+X" },
        { 0x1500, PlayerKey::None, "Alt+Y" },
        { 0x1F73, PlayerKey::None, "s" },
        { 0x1F53, PlayerKey::None, "S" },
        { 0x1C0D, PlayerKey::None, "Enter" },
        { 0x0E08, PlayerKey::None, "Backspace" },
        { 0x4700, PlayerKey::None, "Home" },
        { 0x3B00, PlayerKey::None, "F1" },
        { 0x1A1B, PlayerKey::None, "Ctrl+[" },
        { 0x0000, PlayerKey::None, "no key" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(playerKey(c.code), c.key) << c.name;
}

TEST(QuickAnimate, ShowsTheFirstFrameTwiceThenCyclesInTheMiddle)
{
    {
        // Drawn at the start and again by the first step: the user sees it
        // for one delay, like every other frame.
        PlayerRun run;
        const SequenceSet set = quickSet(run, "1-3");
        AnimationPlayer& player = run.player(set);
        player.start(P::Mode::Quick);
        // The entry taken here is what start drew; the four steps then add 0, 1, 2, 0, which is
        // why the expected list opens with two zeros.
        std::vector<int> drawn { run.frameShown() };
        for (int i = 0; i < 4; ++i) {
            player.step();
            drawn.push_back(run.frameShown());
            EXPECT_EQ(run.posX(), 147);
            EXPECT_EQ(run.posY(), 87);
        }
        EXPECT_EQ(drawn, (std::vector<int> { 0, 0, 1, 2, 0 }));
        // A false result tells the caller to stop stepping. The screen is already restored when
        // handleKey returns, with no further call needed.
        EXPECT_FALSE(player.handleKey(key::Esc));
        EXPECT_TRUE(run.screenAsBefore());
    }
    PlayerRun run;
    const SequenceSet set = quickSet(run, "1-3");
    // The script is queued before the run because quickAnimate does not return until it has read
    // Esc.
    run.machine.idle(5).key(key::Esc);
    AnimationPlayer& player = run.player(set);
    player.quickAnimate();

    // One frame is waited on before the first poll and one after each of the five idle polls. Esc
    // ends the run without another frame, which makes six.
    EXPECT_EQ(run.framesShown(), (std::vector<int> { 0, 1, 2, 0, 1, 2 }));
    for (const auto& w : run.waits) {
        EXPECT_EQ(w.x, 147);
        EXPECT_EQ(w.y, 87);
        EXPECT_EQ(w.microseconds, P::kStartDelay);
    }
    // The waits are the only time that passes: one delay per frame.
    for (std::size_t i = 1; i < run.waits.size(); ++i)
        EXPECT_EQ(run.waits[i].at - run.waits[i - 1].at, P::kStartDelay);
    EXPECT_TRUE(run.screenAsBefore());
}

TEST(QuickAnimate, FramesAreMaskedAndOneFrameListsRedrawInPlace)
{
    PlayerRun run;
    // Field "4" is frame 3, and a list of one frame wraps to itself on each step.
    const SequenceSet set = quickSet(run, "4");
    run.machine.idle(2).key(key::Esc);
    std::vector<uint8_t> cornerDuringRun;
    // The pixel has to be sampled during the run, while the sprite is up: afterwards the
    // background is back in any case, and the comparison would say nothing about the mask.
    run.recorder.onPoll = [&] { cornerDuringRun.push_back(run.machine.pixel(147, 87)); };
    AnimationPlayer& player = run.player(set);
    player.quickAnimate();
    EXPECT_EQ(run.framesShown(), (std::vector<int> { 3, 3, 3 }));
    // The frame's transparent pixel shows the background.
    for (uint8_t pixel : cornerDuringRun)
        EXPECT_EQ(pixel, test::backgroundAt(147, 87));
    EXPECT_TRUE(run.screenAsBefore());
}

TEST(QuickAnimate, MouseAndOtherKeysChangeNothing)
{
    PlayerRun run;
    const SequenceSet set = quickSet(run, "1-3");
    // In Full Animate, Right and X would change the movement; here they must act like idle polls.
    // The plain s is not Ctrl+S, so it is ignored as well.
    run.machine.click(10, 10).key(key::Right).key(platform::usKeyCode('X')).key(key::Enter).key(platform::usKeyCode('s')).moveTo(200, 150)
        .key(key::Esc);
    AnimationPlayer& player = run.player(set);
    player.quickAnimate();
    // Nine frames are the one before the first poll and one for each of the eight polls ahead of
    // Esc. The list goes on by one each time, with no frame skipped or repeated because of the
    // input.
    EXPECT_EQ(run.framesShown(), (std::vector<int> { 0, 1, 2, 0, 1, 2, 0, 1, 2 }));
    for (const auto& w : run.waits) {
        EXPECT_EQ(w.microseconds, P::kStartDelay);
        EXPECT_EQ(w.x, 147);
        EXPECT_EQ(w.y, 87);
    }
    EXPECT_TRUE(run.screenAsBefore());
}

// The delay in force after each poll of the run: the wait that followed it
// (0 for a wait for the next retrace). Exactly one wait follows each poll.
std::vector<uint32_t> delaysAfterPolls(const PlayerRun& run, uint64_t polls)
{
    // Indexed by the number of polls made before the wait, so entry 0 is the wait ahead of any key
    // and `polls` must count the Esc too. The filler 1 is a delay that no case expects, which
    // keeps a missing wait from passing as a delay of 0.
    std::vector<uint32_t> delays(static_cast<std::size_t>(polls) + 1, 1);
    std::vector<int> count(delays.size(), 0);
    for (const auto& w : run.waits) {
        delays[static_cast<std::size_t>(w.pollsBefore)] = w.microseconds;
        ++count[static_cast<std::size_t>(w.pollsBefore)];
    }
    // The last entry is left out because the last poll reads Esc, and no wait follows that one.
    for (std::size_t i = 0; i + 1 < count.size(); ++i)
        EXPECT_EQ(count[i], 1) << "waits after poll " << i;
    return delays;
}

TEST(PlayerSpeed, KeyScripts)
{
    struct Case {
        const char* name;
        std::vector<uint16_t> keys;
        uint32_t delay;
    };
    const std::vector<uint16_t> minus { platform::usKeyCode('-'), platform::usKeyCode('_'), key::KeypadMinus };
    const std::vector<uint16_t> plus { platform::usKeyCode('+'), platform::usKeyCode('='), key::KeypadPlus };
    std::vector<Case> cases;
    for (uint16_t slower : minus) {
        cases.push_back({ "one slower", { slower }, 99552 + 19520 });
        // 99552 + 251 * 19520 = 4999072, so the 251st press lands exactly on the limit and the
        // next one has nothing left to add.
        cases.push_back({ "251 slower reach the largest", std::vector<uint16_t>(251, slower), 4999072 });
        cases.push_back({ "a 252nd stays", std::vector<uint16_t>(252, slower), 4999072 });
    }
    for (uint16_t faster : plus) {
        cases.push_back({ "one faster", { faster }, 99552 - 19520 });
        // 99552 - 5 * 19520 = 1952. A sixth press would give -17568, so the delay has to stop at 0
        // instead of wrapping round as an unsigned number.
        cases.push_back({ "five faster", std::vector<uint16_t>(5, faster), 1952 });
        cases.push_back({ "six faster reach 0", std::vector<uint16_t>(6, faster), 0 });
        cases.push_back({ "seven stay at 0", std::vector<uint16_t>(7, faster), 0 });
        for (uint16_t slower : minus) {
            auto keys = std::vector<uint16_t>(6, faster);
            keys.push_back(slower);
            // Slower counts up from the 0 that was reached: the result is 19520, not the 1952 that
            // undoing the sixth press would give.
            cases.push_back({ "six faster, one slower", keys, 19520 });
        }
    }
    cases.push_back({ "Ctrl+S after slower", { platform::usKeyCode('-'), platform::usKeyCode('-'), key::CtrlS }, 99552 });
    cases.push_back({ "Ctrl+S after faster to 0", std::vector<uint16_t> { platform::usKeyCode('+'), platform::usKeyCode('+'), platform::usKeyCode('+'), platform::usKeyCode('+'), platform::usKeyCode('+'),
                                                                          platform::usKeyCode('+'), key::CtrlS },
                      99552 });
    // One faster and two slower leave one step slower in all, which shows that codes from the
    // German positions change the speed just like the US ones.
    cases.push_back({ "German + then -", { 0x1B2B, 0x352D, 0x352D }, 99552 + 19520 });

    for (const bool full : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (full ? " (Full Animate)" : " (Quick Animate)") + " first key " +
                         std::to_string(c.keys.front()));
            PlayerRun run;
            // Full Animate gets frames in its stop list alone and no arrow is pressed, so the
            // sprite rests at the centre and both modes can share the expectations below.
            const SequenceSet set = full ? fullSet(run, "", "", "", "", "1-2") : quickSet(run, "1-2");
            for (uint16_t k : c.keys)
                run.machine.key(k);
            run.machine.key(key::Esc);
            AnimationPlayer& player = run.player(set);
            if (full)
                player.fullAnimate();
            else
                player.quickAnimate();
            // Each key takes effect for the frame after it.
            const auto delays = delaysAfterPolls(run, c.keys.size() + 1);
            // Entry 0 was waited before any key was read. The entry at keys.size() follows the
            // last key of the script, and the Esc after it adds no wait.
            EXPECT_EQ(delays[0], P::kStartDelay);
            EXPECT_EQ(delays[c.keys.size()], c.delay);
            EXPECT_EQ(player.delay(), c.delay);
            // No time passes but the waits: each frame lasts the delay in
            // force, or with none until the next retrace.
            constexpr uint64_t retrace = platform::HeadlessMachine::kRetracePeriodMicroseconds;
            for (std::size_t i = 1; i < run.waits.size(); ++i) {
                const auto& before = run.waits[i - 1];
                // A retrace wait ends at the next multiple of the period strictly after its start:
                // begun at 2.5 periods it ends at 3, and begun exactly at 2 it also ends at 3,
                // never at once.
                const uint64_t expected =
                    before.retrace ? (before.at / retrace + 1) * retrace : before.at + before.microseconds;
                EXPECT_EQ(run.waits[i].at, expected) << "frame " << i;
                EXPECT_EQ(before.retrace, before.microseconds == 0);
            }
            // The sprite never moved, and it is gone again.
            for (const auto& w : run.waits)
                EXPECT_EQ(w.x, 147);
            EXPECT_TRUE(run.screenAsBefore());
        }
    }
}

TEST(PlayerSpeed, EscDuringTheLongestWaitTakesEffectAfterIt)
{
    PlayerRun run;
    const SequenceSet set = quickSet(run, "1-2");
    // 251 presses are just enough to bring the delay to its largest value, so the wait before the
    // poll that reads Esc is the longest there is.
    for (int i = 0; i < 251; ++i)
        run.machine.key(platform::usKeyCode('-'));
    run.machine.key(key::Esc);
    AnimationPlayer& player = run.player(set);
    player.quickAnimate();
    ASSERT_FALSE(run.waits.empty());
    EXPECT_EQ(run.waits.back().microseconds, P::kLargestDelay);
    // The clock stands at the end of the full last wait: the key is not looked at while waiting,
    // and quitting adds no time of its own.
    EXPECT_EQ(run.machine.microsecondsNow(), run.waits.back().at + P::kLargestDelay);
}

TEST(FullAnimate, RightFromTheCentreStopsAtTheEdge)
{
    PlayerRun run;
    const SequenceSet set = fullSet(run, "1", "2-3", "4", "5", "6");
    // From 147 to 296 is 149 pixels. At 5 a frame, 29 moves reach 292 and the 30th would pass the
    // edge at 297, so it is cut to 296. The 40 idle polls leave further frames in which the sprite
    // must stay there.
    run.machine.key(key::Right).idle(40).key(key::Esc);
    AnimationPlayer& player = run.player(set);
    player.fullAnimate();
    // The stop sprite at the centre, then 5 pixels a frame to the right.
    ASSERT_GE(run.waits.size(), 3U);
    EXPECT_EQ(run.waits[0].frame, 5);
    EXPECT_EQ(run.waits[0].x, 147);
    EXPECT_EQ(run.waits[1].x, 152);
    EXPECT_EQ(run.waits[2].x, 157);
    EXPECT_EQ(run.waits.back().x, 296);
    EXPECT_EQ(run.waits.back().y, 87);
    // Entry 0 is the stop sprite; from then on the right list's frames 1 and 2 must go on showing,
    // also once the sprite is held at the edge.
    for (std::size_t i = 1; i < run.waits.size(); ++i) {
        EXPECT_TRUE(run.waits[i].frame == 1 || run.waits[i].frame == 2);
        EXPECT_LE(run.waits[i].x, 296);
    }
    EXPECT_TRUE(run.screenAsBefore());
}

TEST(FullAnimate, SmallerXStepHoldsTheSpriteWhileItsFramesCycle)
{
    PlayerRun run;
    const SequenceSet set = fullSet(run, "1-3", "4", "5", "6", "7");
    run.machine.key(key::Left).idle(2);
    for (int i = 0; i < 5; ++i)
        run.machine.key(platform::usKeyCode('x'));
    run.machine.idle(3).key(platform::usKeyCode('X')).idle(3).key(key::Esc);
    AnimationPlayer& player = run.player(set);
    player.fullAnimate();

    // Polls: 1 Left, 2-3 idle, 4-8 x, 9-11 idle, 12 X, 13-15 idle.
    auto waitAfter = [&](uint64_t poll) {
        for (const auto& w : run.waits)
            if (w.pollsBefore == poll)
                return w;
        ADD_FAILURE() << "no wait after poll " << poll;
        return test::Wait {};
    };
    EXPECT_EQ(waitAfter(1).x, 142);
    EXPECT_EQ(waitAfter(3).x, 132);
    // Each x takes a pixel off at once: 4, 3, 2, 1, 0 pixels a frame.
    EXPECT_EQ(waitAfter(4).x, 128);
    EXPECT_EQ(waitAfter(7).x, 122);
    // From 132 the five x presses lead to 128, 125, 123, 122 and 122: the last one brings the step
    // to 0, so polls 7 and 8 show the same place.
    const int16_t held = waitAfter(8).x;
    EXPECT_EQ(held, 122);
    std::vector<int> cycling;
    for (uint64_t poll = 8; poll <= 11; ++poll) {
        EXPECT_EQ(waitAfter(poll).x, held);
        cycling.push_back(waitAfter(poll).frame);
    }
    // Left frames 0, 1, 2 go on cycling where the sprite stands.
    EXPECT_EQ(cycling.size(), 4U);
    for (std::size_t i = 1; i < cycling.size(); ++i)
        EXPECT_EQ(cycling[i], (cycling[i - 1] + 1) % 3);
    // X: one pixel a frame.
    EXPECT_EQ(waitAfter(12).x, held - 1);
    EXPECT_EQ(waitAfter(13).x, held - 2);
    EXPECT_EQ(waitAfter(15).x, held - 4);
    EXPECT_TRUE(run.screenAsBefore());
}

TEST(FullAnimate, TheFrameCounterGoesOnAcrossDirections)
{
    struct Case {
        const char* name;
        int idleBeforeSwitch;  // frames of the right list after the first
        int expectedFirstLeft;
    };
    // Right has four frames (sprites 1-4), left three (5-7).
    const Case cases[] = {
        { "at f = 2 the left list goes on at 2", 0, 4 + 2 },
        { "at f = 3 it is shorter and starts again", 1, 4 + 0 },
        { "at f = 1 it goes on at 1", 3, 4 + 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRun run;
        const SequenceSet set = fullSet(run, "5-7", "1-4", "8", "8", "8");
        // The stop frame leaves the counter at 1, so Right starts with its frame 1 and not 0. With
        // no idle poll Left finds 2; with one it finds 3, past its three frames, and starts at 0;
        // with three the right list has wrapped round and Left finds 1.
        run.machine.key(key::Right).idle(c.idleBeforeSwitch).key(key::Left).key(key::Esc);
        AnimationPlayer& player = run.player(set);
        player.fullAnimate();
        const auto frames = run.framesShown();
        // The stop frame, the first Right frame and the Left frame make three, and each idle poll
        // adds one.
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(c.idleBeforeSwitch) + 3);
        EXPECT_EQ(frames[1], 1);  // Right: the counter was 1 after the stop frame
        EXPECT_EQ(frames.back(), c.expectedFirstLeft);
    }
}

TEST(FullAnimate, EmptyFieldsMoveSpriteOneAboutAndShowItAtRest)
{
    PlayerRun run;
    // Nothing, a blank and a lone comma all count as an empty field, and each such list falls back
    // to the first sprite, frame 0.
    const SequenceSet set = fullSet(run, "", " ", ",", "", "");
    run.machine.key(key::Up).idle(2).key(key::Space).idle(2).key(key::Esc);
    AnimationPlayer& player = run.player(set);
    player.fullAnimate();
    for (const auto& w : run.waits)
        EXPECT_EQ(w.frame, 0);
    EXPECT_EQ(run.waits[0].y, 87);
    EXPECT_EQ(run.waits[1].y, 82);
    // Up moves the sprite to 82, 77 and 72 over three frames. Entry 4 is the first after Space and
    // already shows no movement.
    EXPECT_EQ(run.waits[4].y, 72);
    EXPECT_EQ(run.waits.back().y, 72);
    EXPECT_TRUE(run.screenAsBefore());
}

TEST(FullAnimate, StepsStopAtTheScreenSizeAndTheSpriteStaysInCorners)
{
    PlayerRun run;
    const SequenceSet set = fullSet(run, "1", "2", "3", "4", "5");
    run.machine.key(key::Up);
    // Counting up from 5, 210 presses would lead to 215 and the 330 below to 335 if nothing
    // stopped them, more than the screen's 200 rows and 320 columns.
    for (int i = 0; i < 210; ++i)
        run.machine.key(platform::usKeyCode('Y'));
    run.machine.key(key::Left);
    for (int i = 0; i < 330; ++i)
        run.machine.key(platform::usKeyCode('X'));
    // With steps this large a single frame crosses the whole screen, so each arrow goes straight
    // from one edge to the other: x to 296, back to 0, then y to 176.
    run.machine.key(key::Right).key(key::Left).key(key::Down).key(key::Esc);
    AnimationPlayer& player = run.player(set);
    player.fullAnimate();
    EXPECT_EQ(player.xStep(), P::kLargestXStep);
    EXPECT_EQ(player.yStep(), P::kLargestYStep);
    // Down was the last arrow, so the step in force is the full y step, with a positive sign for
    // downwards.
    EXPECT_EQ(player.stepY(), P::kLargestYStep);
    // The starting values lie outside the positions a sprite can take, so the first wait replaces
    // all four.
    int16_t minX = 320, maxX = -1, minY = 200, maxY = -1;
    for (const auto& w : run.waits) {
        minX = std::min(minX, w.x);
        maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y);
        maxY = std::max(maxY, w.y);
    }
    EXPECT_EQ(minX, 0);
    EXPECT_EQ(maxX, 296);
    EXPECT_EQ(minY, 0);
    EXPECT_EQ(maxY, 176);
    const auto& last = run.waits.back();
    EXPECT_EQ(last.x, 0);
    EXPECT_EQ(last.y, 176);
    EXPECT_TRUE(run.screenAsBefore());
}

TEST(FullAnimate, StepsStayAtZeroAndIgnoreOtherAxes)
{
    PlayerRun run;
    const SequenceSet set = fullSet(run, "1", "2", "3", "4", "5");
    AnimationPlayer& player = run.player(set);
    // Driven by hand instead of through fullAnimate, so that the steps and the direction can be
    // read after each single key.
    player.start(P::Mode::Full);
    player.step();
    // One poll's key, then the next frame, as the run does.
    auto advance = [&](uint16_t key) {
        const bool goesOn = player.handleKey(key);
        if (goesOn)
            player.step();
        return goesOn;
    };
    // Five presses bring the x step from 5 to 0; the other two must leave it there and not make it
    // negative, which would reverse the movement.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(advance(platform::usKeyCode('x')));
    EXPECT_EQ(player.xStep(), 0);
    EXPECT_EQ(player.stepX(), 0);
    ASSERT_TRUE(advance(key::Down));
    // The y step still has its starting value, since the x keys change the other axis alone.
    EXPECT_EQ(player.stepY(), 5);
    ASSERT_TRUE(advance(platform::usKeyCode('X')));  // X while moving down: only xStep changes
    EXPECT_EQ(player.xStep(), 1);
    EXPECT_EQ(player.stepX(), 0);
    EXPECT_EQ(player.stepY(), 5);
    ASSERT_TRUE(advance(platform::usKeyCode('y')));
    // Moving down, the y key changes the step in force at once, unlike the X key just before it.
    EXPECT_EQ(player.stepY(), 4);
    ASSERT_TRUE(advance(key::Right));
    // Right picks up the x step of 1 that was set while the sprite was moving down, and it clears
    // the y movement, so the sprite does not go diagonally.
    EXPECT_EQ(player.stepX(), 1);
    EXPECT_EQ(player.stepY(), 0);
    EXPECT_EQ(player.direction(), SequenceSet::Right);
    ASSERT_TRUE(advance(key::Space));
    EXPECT_EQ(player.stepX(), 0);
    EXPECT_FALSE(advance(key::Esc));
    EXPECT_TRUE(run.screenAsBefore());
}

}  // namespace
}  // namespace bp::anim
