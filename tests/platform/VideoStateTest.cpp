// The display adapter's rules every machine shares: what setting a mode
// clears and loads, and what it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/ColourTable.h"
#include "platform/Machine.h"
#include "platform/VideoState.h"

namespace bp::platform {
namespace {

// A state with every byte of screen and colour table written, and the
// console written in colours of its own.
VideoState written(uint8_t mode)
{
    VideoState video(mode);
    video.screen().fill(9);
    const std::array<uint8_t, 3> rgb { 1, 2, 3 };
    for (int i = 0; i < ColourTable::kEntries; ++i)
        video.loadColours(rgb.data(), i, 1);
    video.console().setColours(14, 1);
    video.console().write("HELLO");
    return video;
}

TEST(VideoState, GraphicsModeClearsTheScreenAndLoadsTheStandardColours)
{
    VideoState video = written(Machine::kTextMode);
    video.setMode(Machine::kGraphicsMode);
    EXPECT_EQ(video.mode(), Machine::kGraphicsMode);
    EXPECT_TRUE(std::all_of(video.screen().begin(), video.screen().end(), [](uint8_t b) { return b == 0; }));
    ColourTable standard;
    standard.loadStandardColours();
    EXPECT_EQ(video.colours().entries(), standard.entries());
    // The console keeps what it showed.
    EXPECT_EQ(video.console().cell(1, 1).character, 'H');
}

TEST(VideoState, TextModeClearsTheConsoleToLightGreyOnBlack)
{
    VideoState video = written(Machine::kGraphicsMode);
    const ColourTable::Entries colours = video.colours().entries();
    video.setMode(Machine::kTextMode);
    EXPECT_EQ(video.mode(), Machine::kTextMode);
    EXPECT_EQ(video.console().cell(1, 1), (TextConsole::Cell { ' ', 7, 0 }));
    EXPECT_EQ(video.console().foreground(), 7);
    EXPECT_EQ(video.console().background(), 0);
    // Screen memory and colour table keep what they held.
    EXPECT_EQ(video.screen()[0], 9);
    EXPECT_EQ(video.colours().entries(), colours);
}

TEST(VideoState, AnotherModeIsOnlyReported)
{
    VideoState video = written(Machine::kGraphicsMode);
    const ColourTable::Entries colours = video.colours().entries();
    video.setMode(0x12);
    EXPECT_EQ(video.mode(), 0x12);
    EXPECT_EQ(video.screen()[Machine::kScreenBytes - 1], 9);
    EXPECT_EQ(video.colours().entries(), colours);
    EXPECT_EQ(video.console().cell(1, 1).character, 'H');
}

}  // namespace
}  // namespace bp::platform
