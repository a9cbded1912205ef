#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <string_view>
#include <vector>

#include "platform/window/FrameConverter.h"
#include "platform/window/PointerArrow.h"
#include "platform/window/WindowedMachine.h"

namespace bp::platform {
namespace {

// A windowed backend that keeps what it was given to show, with a display
// that can carry the pointer itself or not.
// A windowed backend with a display that is always there and shown, and
// nothing to say or title: what the test backends below have in common.
class TestWindow : public WindowedMachine {
public:
    TestWindow()
        : WindowedMachine(false)
    {
    }

    void writeStandardOutput(std::string_view) override {}
    void setWindowTitle(std::string_view) override {}

protected:
    bool startDisplay() override { return true; }
    void showWindow() override {}
    void hideWindow() override {}
    bool hasWindow() const override { return true; }
    bool windowVisible() const override { return true; }
};

class RecordingWindow final : public TestWindow {
public:
    bool displayPointer { false };
    std::vector<Rect> parts {};
    bool whole { false };
    std::vector<uint32_t> frame {};

    // The pointer over screen pixel (x, y) of a 1280 x 960 window (4:3, no borders).
    void pointerTo(int x, int y) { pointerAt(x * 4 + 2, y * 24 / 5 + 2, 1280, 960, 1280, 960); }
    void forget()
    {
        parts.clear();
        whole = false;
    }
    uint32_t pixel(int x, int y) const { return frame[static_cast<std::size_t>(y * kScreenWidth + x)]; }

protected:
    int takeEvents() override { return 0; }
    void rest(uint64_t) override {}
    void showPicture(const uint32_t* picture, int width, int height, const Rect* shown, int count,
                     bool all) override
    {
        frame.assign(picture, picture + static_cast<std::ptrdiff_t>(width) * height);
        parts.insert(parts.end(), shown, shown + count);
        whole = whole || all;
    }
    bool displayShowsPointer() const override { return displayPointer; }
};

// Whether the arrow is drawn in the frame with its tip at (x, y).
bool arrowDrawnAt(const RecordingWindow& w, int x, int y)
{
    for (int r = 0; r < PointerArrow::kHeight; ++r) {
        for (int c = 0; c < PointerArrow::kWidth; ++c) {
            const char shape = PointerArrow::row(r)[c];
            const uint32_t p = w.pixel(x + c, y + r);
            if ((shape == 'X' && p != PointerArrow::kOutline) || (shape == '.' && p != PointerArrow::kFill))
                return false;
        }
    }
    return true;
}

class Presenting : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.setVideoMode(Machine::kGraphicsMode);
        // Colour 1 all over, so that neither of the arrow's colours is the screen's.
        std::memset(w.screenMemory(), 1, Machine::kScreenBytes);
        ASSERT_TRUE(w.mouseReset());
        w.mouseShowPointer();
        w.pointerTo(100, 50);
        w.presentNow();
        ASSERT_TRUE(w.whole);
        ASSERT_TRUE(arrowDrawnAt(w, 100, 50));
        w.forget();
    }

    RecordingWindow w;
};

TEST_F(Presenting, WhileTheDisplayShowsThePointerThePictureLeavesTheArrowOutAndMovesShowNothing)
{
    w.displayPointer = true;
    w.presentNow();
    // The arrow drawn before is taken out: only its place is shown again.
    ASSERT_EQ(w.parts.size(), 1U);
    EXPECT_EQ(w.parts[0], (PictureLayout::Rect { 100, 50, PointerArrow::kWidth, PointerArrow::kHeight }));
    EXPECT_FALSE(arrowDrawnAt(w, 100, 50));
    EXPECT_EQ(w.pixel(100, 50), w.pixel(0, 0));

    w.forget();
    for (int x : { 120, 180, 181, 300 }) {
        w.pointerTo(x, 90);
        w.presentNow();
    }
    w.mouseHidePointer();
    w.presentNow();
    w.mouseShowPointer();
    w.presentNow();
    EXPECT_TRUE(w.parts.empty());
    EXPECT_FALSE(w.whole);

    // What the program draws is still shown, without the arrow over it.
    w.screenMemory()[90 * Machine::kScreenWidth + 300] = 15;
    w.presentNow();
    ASSERT_EQ(w.parts.size(), 1U);
    EXPECT_EQ(w.parts[0], (PictureLayout::Rect { 300, 90, 1, 1 }));
}

TEST_F(Presenting, WhenTheDisplayStopsShowingThePointerTheArrowIsDrawnWhereItIs)
{
    w.displayPointer = true;
    w.presentNow();
    w.pointerTo(200, 120);
    w.presentNow();
    w.forget();

    w.displayPointer = false;
    w.presentNow();
    ASSERT_EQ(w.parts.size(), 1U);
    EXPECT_EQ(w.parts[0], (PictureLayout::Rect { 200, 120, PointerArrow::kWidth, PointerArrow::kHeight }));
    EXPECT_TRUE(arrowDrawnAt(w, 200, 120));

    // A hidden pointer is drawn nowhere, whoever would show it.
    w.forget();
    w.mouseHidePointer();
    w.presentNow();
    EXPECT_FALSE(arrowDrawnAt(w, 200, 120));
    w.forget();
    w.displayPointer = true;
    w.presentNow();
    w.displayPointer = false;
    w.presentNow();
    EXPECT_TRUE(w.parts.empty());
}

// What the program writes between two polls is shown, however the polls
// before found the screen: each call from the program compares it anew.
TEST_F(Presenting, WhatTheProgramWritesBetweenPollsIsShown)
{
    w.mouseHidePointer();
    auto shownAfterPolls = [&](int x, int y) {
        w.forget();
        w.screenMemory()[y * Machine::kScreenWidth + x] = 15;
        // Pictures are shown at most 70 times a second: poll until one is due.
        for (int i = 0; i < 200; ++i) {
            w.pollDevices();
            for (const auto& part : w.parts)
                if (part == PictureLayout::Rect { x, y, 1, 1 })
                    return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    EXPECT_TRUE(shownAfterPolls(10, 10));
    // Polls that found nothing to show, then a write.
    for (int i = 0; i < 5; ++i)
        w.pollDevices();
    EXPECT_TRUE(shownAfterPolls(20, 30));
    EXPECT_TRUE(shownAfterPolls(21, 30));
}

// Colours that change (as cycling changes them) are shown again only where
// the screen holds them, and the picture is the whole conversion all the
// same: with the arrow, and with what the program drew meanwhile.
TEST_F(Presenting, AChangedColourShowsOnlyWhereTheScreenHoldsIt)
{
    auto fill = [&](int x, int y, int width, int height, uint8_t colour) {
        for (int j = y; j < y + height; ++j)
            std::memset(w.screenMemory() + j * Machine::kScreenWidth + x, colour, static_cast<std::size_t>(width));
    };
    struct Case {
        const char* what;
        std::vector<int> entries;  // changed in the colour table
        bool drawn;                // a pixel drawn at (300, 190) too
        std::vector<PictureLayout::Rect> parts;
    };
    const PictureLayout::Rect arrow { 100, 50, PointerArrow::kWidth, PointerArrow::kHeight };
    const Case cases[] = {
        { "one entry", { 50 }, false, { { 40, 20, 10, 5 } } },
        { "a range over two places", { 50, 51, 52, 60 }, false, { { 40, 20, 31, 23 } } },
        { "an entry the screen does not hold", { 90 }, false, {} },
        { "an entry and a drawing", { 50 }, true, { { 40, 20, 261, 171 }, arrow } },
        // The arrow's place is converted again: the arrow is drawn again over it.
        { "an entry under the arrow",
          { 70 },
          false,
          { { 96, 46, 16, 12 }, arrow } },
    };
    fill(40, 20, 10, 5, 50);
    fill(60, 30, 11, 13, 52);
    fill(96, 46, 16, 12, 70);
    w.presentNow();
    uint8_t red = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.forget();
        if (c.drawn)
            w.screenMemory()[190 * Machine::kScreenWidth + 300] = 9;
        for (int entry : c.entries)
            w.setColour(entry, ++red, 33, 7);
        w.presentNow();
        EXPECT_FALSE(w.whole);
        EXPECT_EQ(w.parts, c.parts);

        ColourTable colours;
        std::vector<uint8_t> rgb(ColourTable::kEntries * 3);
        w.readColours(rgb.data());
        colours.load(rgb.data(), 0, ColourTable::kEntries);
        std::vector<uint32_t> expected(Machine::kScreenBytes);
        FrameConverter::convert(w.screenMemory(), colours, expected.data(), 100, 50);
        EXPECT_EQ(w.frame, expected);
        EXPECT_TRUE(arrowDrawnAt(w, 100, 50));
    }
}

// A windowed backend on a clock of its own, whose pointer moves at the times
// it is given; it counts the program's rests and those that ended on their
// time limit rather than on an event.
class PacedWindow final : public TestWindow {
public:
    std::vector<uint64_t> moveTimes {};  // microseconds, ascending
    // Rests of a millisecond or more last whole milliseconds, the part left
    // over cut off, as poll() waits.
    bool wholeMilliseconds { false };
    int rests { 0 };
    int restsEndedByTime { 0 };
    int pictures { 0 };

    uint64_t microsecondsNow() const override { return m_now; }

protected:
    int takeEvents() override
    {
        int count = 0;
        while (m_next < moveTimes.size() && moveTimes[m_next] <= m_now) {
            // Each move a few pixels right of the one before.
            pointerAt(static_cast<int>(40 + 12 * m_next), 300, 1280, 960, 1280, 960);
            ++m_next;
            ++count;
        }
        return count;
    }
    void rest(uint64_t microseconds) override
    {
        ++rests;
        if (wholeMilliseconds && microseconds != kForever && microseconds >= 1000)
            microseconds = microseconds / 1000 * 1000;
        const uint64_t limit = microseconds == kForever ? kForever : m_now + microseconds;
        const uint64_t event = m_next < moveTimes.size() ? moveTimes[m_next] : kForever;
        if (limit < event)
            ++restsEndedByTime;
        m_now = std::max(m_now, std::min(limit, event));
    }
    void showPicture(const uint32_t*, int, int, const Rect*, int, bool) override { ++pictures; }

private:
    uint64_t m_now { 1000000 };
    std::size_t m_next { 0 };
};

// A program that answers each pointer move by drawing (as the editor shows
// where the pointer is): each move wakes it once and is shown in one picture
// with the program's answer, however soon after the last picture it comes.
TEST(Pacing, APointerMoveThatTheProgramAnswersWakesItOnceAndShowsOnePicture)
{
    PacedWindow w;
    w.setVideoMode(Machine::kGraphicsMode);
    ASSERT_TRUE(w.mouseReset());
    w.mouseShowPointer();
    // Moves 16.7 ms apart (60 a second); the display frame is 1/70 s.
    constexpr int kMoves = 24;
    uint64_t at = 2000000;
    for (int i = 0; i < kMoves; ++i) {
        at += 16700;
        w.moveTimes.push_back(at);
    }
    // The first picture, with nothing moved yet. Then one rest before each
    // move and one after the last.
    while (w.pictures == 0)
        w.pollDevices();
    w.rests = 0;
    w.restsEndedByTime = 0;
    w.pictures = 0;
    uint16_t lastX = 0;
    uint16_t y = 0;
    uint16_t buttons = 0;
    w.mouseState(lastX, y, buttons);
    int answered = 0;
    while (answered < kMoves) {
        w.pollDevices();
        uint16_t x = 0;
        w.mouseState(x, y, buttons);
        if (x != lastX) {
            lastX = x;
            ++answered;
            // The program's answer: a mark at the pointer's column.
            w.screenMemory()[x / 2] = static_cast<uint8_t>(answered);
        }
    }
    // The polls after the last move, until the program rests.
    const int restsBefore = w.rests;
    while (w.rests == restsBefore)
        w.pollDevices();
    EXPECT_EQ(w.rests, kMoves + 1);
    EXPECT_EQ(w.restsEndedByTime, 0);
    EXPECT_EQ(w.pictures, kMoves);
}

// A program that asks to be woken at a time (as cycling colours asks for
// its next step) and asks again at each poll until the time comes, on a
// backend that rests in whole milliseconds: it is woken once, never before
// the time and less than a millisecond after it.
TEST(Pacing, AWakeAskedForWakesOnceWhenTheBackendRestsInMilliseconds)
{
    PacedWindow w;
    w.wholeMilliseconds = true;
    w.setVideoMode(Machine::kGraphicsMode);
    ASSERT_TRUE(w.mouseReset());
    while (w.pictures == 0)
        w.pollDevices();
    for (const uint64_t wait : { 999U, 1000U, 1500U, 40'000U, 40'999U }) {
        SCOPED_TRACE(wait);
        w.rests = 0;
        const uint64_t due = w.microsecondsNow() + wait;
        while (w.microsecondsNow() < due) {
            w.wakeWithin(due - w.microsecondsNow());
            w.pollDevices();
        }
        EXPECT_EQ(w.rests, 1);
        EXPECT_LT(w.microsecondsNow(), due + 1000);
    }
}

}  // namespace
}  // namespace bp::platform
