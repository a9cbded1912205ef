/*
 * Checks the scripted machine that stands in for real devices. Calls such as moveTo, press and key
 * queue steps, and each pollDevices takes one of them and changes the pointer, the buttons or the
 * keyboard buffer, which the program's side then reads. The clock is simulated and moves on by
 * wait and waitRetrace. Mode changes, colour loads and presented pictures are recorded, so that
 * tests can look at them afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/HeadlessMachine.h"
#include "support/CaseNames.h"

namespace bp::platform {
namespace {

// The clock tests count in frames, so they hold whatever the period is.
constexpr uint64_t kFrame = HeadlessMachine::kRetracePeriodMicroseconds;

TEST(HeadlessScript, EachPollTakesOneStepAndAnEmptyScriptThrows)
{
    HeadlessMachine m;
    // One move, one press and two idle steps make four.
    m.moveTo(10, 20).press().idle(2);
    EXPECT_EQ(m.stepsLeft(), 4U);
    m.pollDevices();
    EXPECT_EQ(m.pointerX(), 10);
    EXPECT_EQ(m.pointerY(), 20);
    EXPECT_EQ(m.buttonsDown(), 0);
    m.pollDevices();
    EXPECT_EQ(m.buttonsDown(), 1);
    m.pollDevices();
    m.pollDevices();
    EXPECT_EQ(m.stepsLeft(), 0U);
    EXPECT_THROW(m.pollDevices(), ScriptExhausted);
    // The poll that threw is counted as well.
    EXPECT_EQ(m.pollCount(), 5U);

    m.setIdleWhenExhausted(true);
    EXPECT_NO_THROW(m.pollDevices());
    EXPECT_EQ(m.pollCount(), 6U);
}

TEST(HeadlessScript, ClickIsMovePressRelease)
{
    HeadlessMachine m;
    // The move comes in a poll of its own, so the program sees the pointer in place before the
    // button goes down.
    m.click(30, 40, 2);
    EXPECT_EQ(m.stepsLeft(), 3U);
    m.pollDevices();
    m.pollDevices();
    EXPECT_EQ(m.buttonsDown(), 2);
    m.pollDevices();
    EXPECT_EQ(m.buttonsDown(), 0);
    EXPECT_EQ(m.pointerX(), 30);
}

TEST(HeadlessScript, MovesStayOnTheScreen)
{
    HeadlessMachine m;
    m.mouseReset();
    // Each coordinate is clamped to the 320 x 200 screen by itself: 500 becomes 319 and -3 becomes
    // 0.
    m.moveTo(500, -3);
    m.pollDevices();
    EXPECT_EQ(m.pointerX(), 319);
    EXPECT_EQ(m.pointerY(), 0);
}

TEST(HeadlessKeyboard, TheBufferHoldsFifteenKeysAndDropsTheRest)
{
    HeadlessMachine m;
    for (uint16_t k = 1; k <= 20; ++k)
        m.key(k);
    // Keys are steps too, so they reach the buffer one per poll. Nothing is read meanwhile, so
    // keys 16 to 20 find it full.
    for (int i = 0; i < 20; ++i)
        m.pollDevices();
    EXPECT_EQ(m.keysBuffered(), HeadlessMachine::kKeyBufferSize);
    // The oldest keys survive in the order typed; late ones do not push them out.
    for (uint16_t k = 1; k <= 15; ++k) {
        ASSERT_TRUE(m.keyWaiting());
        EXPECT_EQ(m.readKey(), k);
    }
    EXPECT_FALSE(m.keyWaiting());
    // Reading an empty buffer gives 0 and does not wait.
    EXPECT_EQ(m.readKey(), 0);
}

struct Typed {
    char character;
    // The scan code is in the high byte and the character in the low byte: 0x1E61 is key 0x1E with
    // 0x61, 'a'.
    uint16_t code;
};

class TypedCharacter : public ::testing::TestWithParam<Typed> {};

TEST_P(TypedCharacter, GivesTheKeyCodeOfAUsKeyboard)
{
    HeadlessMachine m;
    Typed t = GetParam();
    m.type(std::string(1, t.character));
    m.pollDevices();
    EXPECT_EQ(m.readKey(), t.code) << "'" << t.character << "'";
}

// Characters on the same key share the high byte, as '0' (0x0B30) and ')' (0x0B29) do. A newline
// gives the Enter key's 0x0D, not 0x0A.
INSTANTIATE_TEST_SUITE_P(
    Characters, TypedCharacter,
    ::testing::Values(Typed { 'a', 0x1E61 }, Typed { 'A', 0x1E41 }, Typed { 'q', 0x1071 }, Typed { 'm', 0x326D },
                      Typed { 'Z', 0x2C5A }, Typed { 'p', 0x1970 }, Typed { 'l', 0x266C }, Typed { '1', 0x0231 },
                      Typed { '0', 0x0B30 }, Typed { '!', 0x0221 }, Typed { ')', 0x0B29 }, Typed { ' ', 0x3920 },
                      Typed { '.', 0x342E }, Typed { '-', 0x0C2D }, Typed { '_', 0x0C5F }, Typed { ',', 0x332C },
                      Typed { ';', 0x273B }, Typed { ':', 0x273A }, Typed { '/', 0x352F }, Typed { '\n', 0x1C0D },
                      Typed { '\b', 0x0E08 }),
    [](const auto& caseInfo) {
        // Letters and digits as themselves, other characters by their code.
        const char c = caseInfo.param.character;
        // Test names may hold only letters, digits and underscores, and the ranges are spelled out
        // so that the locale has no say.
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        return bp::test::caseName(alnum ? std::string(1, c) : bp::test::hexPart(static_cast<unsigned char>(c)), "Key",
                              bp::test::hexPart(caseInfo.param.code));
    });

TEST(HeadlessKeyboard, TypingAWordQueuesOneKeyPerCharacterAndRefusesUnknownOnes)
{
    HeadlessMachine m;
    m.type("Sp1.PCX");
    // Capitals take no extra step for Shift.
    EXPECT_EQ(m.stepsLeft(), 7U);
    EXPECT_THROW(m.type("\x01"), std::invalid_argument);
}

TEST(HeadlessClock, RetraceReturnsAtTheNextFrameStrictlyAfterNow)
{
    struct Case {
        uint64_t start;
        uint64_t end;
    };
    // A wait that starts exactly on a frame goes on to the next one, so kFrame ends at 2 * kFrame;
    // a loop of retrace waits therefore keeps moving the clock.
    const Case cases[] = { { 0, kFrame }, { 1, kFrame }, { kFrame - 1, kFrame }, { kFrame, 2 * kFrame },
                           { 10 * kFrame + 7, 11 * kFrame } };
    for (const Case& c : cases) {
        HeadlessMachine m;
        m.wait(static_cast<uint32_t>(c.start));
        m.waitRetrace();
        EXPECT_EQ(m.microsecondsNow(), c.end) << "from " << c.start;
        EXPECT_EQ(m.retraceWaits(), 1);
    }
}

TEST(HeadlessClock, WaitAdvancesTheClockByItsCount)
{
    HeadlessMachine m;
    // While the scope lives, platform::machine() is this machine, so the waits below go the way
    // program code calls them.
    platform::MachineScope scope { m };
    const uint64_t before = m.microsecondsNow();
    platform::machine().wait(29280);
    platform::machine().wait(976);
    EXPECT_EQ(m.microsecondsNow() - before, 30256U);
}

TEST(HeadlessMouse, DriverCountsShowsAndHidesAndReportsItsOwnUnits)
{
    HeadlessMachine m;
    ASSERT_TRUE(m.mouseReset());
    // The pointer shows at 0 and is hidden below that, so a reset leaves it hidden and one show is
    // enough.
    EXPECT_EQ(m.pointerCounter(), -1);
    m.mouseShowPointer();
    m.mouseShowPointer();  // never above visible
    EXPECT_EQ(m.pointerCounter(), 0);
    m.mouseHidePointer();
    m.mouseHidePointer();
    EXPECT_EQ(m.pointerCounter(), -2);

    // The driver counts 640 units across and 200 down, so x is doubled and y is not. The moves add
    // up to 638 - 38 = 600 across and 150 + 10 = 160 down.
    m.moveTo(319, 150).moveTo(300, 160).press(3);
    m.pollDevices();
    m.pollDevices();
    m.pollDevices();
    uint16_t x = 0, y = 0, b = 0;
    m.mouseState(x, y, b);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 160);
    EXPECT_EQ(b, 3);
    int16_t dx = 0, dy = 0;
    m.mouseMotion(dx, dy);
    EXPECT_EQ(dx, 600);  // both moves add up, horizontally in driver units
    EXPECT_EQ(dy, 160);
    // Reading the motion empties the counters.
    m.mouseMotion(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST(HeadlessMouse, WithoutAPointingDeviceTheResetFails)
{
    // The second option takes the pointing device away.
    HeadlessMachine m { HeadlessMachine::Options { Machine::kTextMode, false } };
    EXPECT_FALSE(m.mouseReset());
}

TEST(HeadlessVideo, ModesAreRecordedAndClearTheirScreens)
{
    HeadlessMachine m;
    EXPECT_EQ(m.videoMode(), Machine::kTextMode);
    m.console().write("hello");
    m.setVideoMode(0x13);
    // Offset 1234 is 3 * 320 + 274, the pixel at (274, 3) read below.
    m.screenMemory()[1234] = 7;
    // Setting the mode that is already set clears the screen all the same.
    m.setVideoMode(0x13);
    EXPECT_EQ(m.pixel(274, 3), 0);
    m.setVideoMode(0x03);
    EXPECT_EQ(m.console().rowText(1), std::string(80, ' '));
    // Repeated modes are kept, and the text mode the machine started in is not listed.
    EXPECT_EQ(m.videoModeHistory(), (std::vector<uint8_t> { 0x13, 0x13, 0x03 }));
}

TEST(HeadlessColours, LoadsKeepSixBitsAndAreRecordedWithTheirTime)
{
    HeadlessMachine m;
    // Only the low six bits count: 64 becomes 0, where clamping would give 63, and 255 becomes 63.
    std::array<uint8_t, 6> two { 63, 64, 255, 1, 2, 3 };
    m.wait(100);
    m.loadColours(two.data(), 254, 2);
    m.setColour(0, 10, 20, 30);
    ASSERT_EQ(m.colourLoads().size(), 2U);
    EXPECT_EQ(m.colourLoads()[0].microseconds, 100U);
    const auto& c = m.colours();
    // Entry 254 begins at byte 254 * 3 = 762, and 767 is the last byte of the table.
    EXPECT_EQ(c[762], 63);
    EXPECT_EQ(c[763], 0);
    EXPECT_EQ(c[764], 63);
    EXPECT_EQ(c[767], 3);
    EXPECT_EQ(c[0], 10);
    // A record holds the whole table as it stood after that load, not just the entries loaded.
    EXPECT_EQ(m.colourLoads()[1].table, c);
    std::array<uint8_t, 768> read {};
    m.readColours(read.data());
    EXPECT_EQ(read, c);
}

}  // namespace
TEST(HeadlessVideo, PicturesArePresentedWhereTheProgramWaitsWhenTheyDiffer)
{
    HeadlessMachine m;
    m.recordPresentedPictures(true);
    // Most polls below have no step to take and would throw otherwise.
    m.setIdleWhenExhausted(true);
    m.setVideoMode(Machine::kGraphicsMode);
    uint8_t* screen = m.screenMemory();
    // Drawing alone presents nothing; each kind of wait presents what changed.
    screen[0] = 5;
    m.setColour(5, 63, 0, 0);
    EXPECT_TRUE(m.presentedPictures().empty());
    m.pollDevices();
    // Nothing has changed since the first poll, so this one adds no picture.
    m.pollDevices();
    ASSERT_EQ(m.presentedPictures().size(), 1U);
    EXPECT_EQ(m.presentedPictures()[0].screen[0], 5);
    screen[1] = 5;
    m.wait(10);
    m.setColour(5, 0, 63, 0);
    m.waitRetrace();
    ASSERT_TRUE(m.mouseReset());
    m.mouseShowPointer();
    m.pollDevices();
    m.moveTo(10, 20).idle();
    m.pollDevices();
    m.pollDevices();
    const auto& shown = m.presentedPictures();
    // One picture each for the first poll, the wait, the retrace, the pointer shown and the
    // pointer moved; the idle poll adds none.
    ASSERT_EQ(shown.size(), 5U);
    EXPECT_EQ(shown[1].screen[1], 5);
    // Byte 5 * 3 + 1 is the green of entry 5.
    EXPECT_EQ(shown[2].colours[5 * 3 + 1], 63);
    EXPECT_TRUE(shown[3].pointerVisible);
    EXPECT_EQ(shown[4].pointerX, 10);
    EXPECT_EQ(shown[4].pointerY, 20);
    EXPECT_FALSE(shown[4].allBlack());
    // Only the graphics mode is a picture; an all-black one is told apart.
    m.setVideoMode(Machine::kTextMode);
    m.pollDevices();
    EXPECT_EQ(m.presentedPictures().size(), 5U);
    m.setVideoMode(Machine::kGraphicsMode);
    m.mouseHidePointer();
    // Setting the mode left every pixel at 0, so making entry 0 black blackens the whole picture.
    m.setColour(0, 0, 0, 0);
    m.pollDevices();
    ASSERT_EQ(m.presentedPictures().size(), 6U);
    EXPECT_TRUE(m.presentedPictures().back().allBlack());
}

}  // namespace bp::platform
