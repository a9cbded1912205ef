// Live cycling on the headless machine's virtual clock: the colour table at
// exact times, what is loaded and when, and the colours put back.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "NumberedPalette.h"
#include "gfx/ColourCycler.h"
#include "platform/headless/HeadlessMachine.h"

namespace bp::gfx {
namespace {

using Table = std::array<uint8_t, kPaletteBytes>;

// A source whose palette and ranges a test changes while the cycler runs. `ranges` hands out a
// view of `cycles`, not a copy, so a view taken earlier must not be used after the vector has been
// reassigned or has grown.
class FixedSource : public CycleSource {
public:
    void unrotated(Palette out) const override { std::copy(palette.begin(), palette.end(), out); }
    std::span<const CycleRange> ranges() const override { return cycles; }

    Table palette { test::numberedPalette() };
    std::vector<CycleRange> cycles {};
};

// Member order matters: the machine and its scope exist before the constructor body loads the
// colour table, and the destructor stops the cycler while the source and the machine are still
// alive.
class ColourCyclerTest : public ::testing::Test {
protected:
    ColourCyclerTest() { setDacBlock(source.palette.data(), 0, 256); }
    ~ColourCyclerTest() override { cycler.stop(); }

    // Which unrotated entry the colour table shows at `entry`.
    int shown(int entry) const
    {
        // Reads the machine's table afresh, so it sees what was really loaded and not what the
        // cycler believes it loaded.
        Table t {};
        m.readColours(t.data());
        return test::shownEntry(t.data(), entry);
    }
    std::array<int, 4> shownAt(int first) const { return { shown(first), shown(first + 1), shown(first + 2), shown(first + 3) }; }
    // Moves the clock to `microseconds` after the start and ticks.
    void tickAt(uint64_t microseconds)
    {
        // Waits for the difference between the target and the present: from 250,000 to 500,000 it
        // waits 250,000. Times within a test must not go back, since the unsigned difference would
        // wrap, and a single gap must fit in 32 bits.
        m.wait(static_cast<uint32_t>(m_start + microseconds - m.microsecondsNow()));
        cycler.tick();
    }
    void start()
    {
        // Taken just before the cycler starts, so that time 0 of `tickAt` is also the cycler's
        // time 0.
        m_start = m.microsecondsNow();
        cycler.start(source);
    }

    platform::HeadlessMachine m { platform::HeadlessMachine::Options { platform::Machine::kGraphicsMode, true } };
    platform::MachineScope scope { m };
    FixedSource source;
    ColourCycler cycler;
    uint64_t m_start { 0 };
};

TEST_F(ColourCyclerTest, EveryDirectionShowsItsStepsAtTheirExactTimes)
{
    source.cycles = { { 10, 13, 1000, CycleDirection::Forward, true },
                      { 20, 23, 2000, CycleDirection::Backward, true },
                      { 30, 33, 4000, CycleDirection::PingPong, true } };
    start();
    using Row = std::array<int, 4>;
    // The entries that the three ranges show at one moment, lowest entry first.
    struct Tick {
        uint64_t at;
        Row forward, backward, pingPong;
    };
    // Forward a step a second, backward two, ping-pong four.
    const std::array ticks {
        Tick { 0, { 10, 11, 12, 13 }, { 20, 21, 22, 23 }, { 30, 31, 32, 33 } },
        Tick { 249'999, { 10, 11, 12, 13 }, { 20, 21, 22, 23 }, { 30, 31, 32, 33 } },
        Tick { 250'000, { 10, 11, 12, 13 }, { 20, 21, 22, 23 }, { 33, 30, 31, 32 } },
        Tick { 500'000, { 10, 11, 12, 13 }, { 21, 22, 23, 20 }, { 32, 33, 30, 31 } },
        Tick { 750'000, { 10, 11, 12, 13 }, { 21, 22, 23, 20 }, { 31, 32, 33, 30 } },
        Tick { 999'999, { 10, 11, 12, 13 }, { 21, 22, 23, 20 }, { 31, 32, 33, 30 } },
        Tick { 1'000'000, { 13, 10, 11, 12 }, { 22, 23, 20, 21 }, { 32, 33, 30, 31 } },
        Tick { 1'250'000, { 13, 10, 11, 12 }, { 22, 23, 20, 21 }, { 33, 30, 31, 32 } },
        Tick { 1'500'000, { 13, 10, 11, 12 }, { 23, 20, 21, 22 }, { 30, 31, 32, 33 } },
        Tick { 2'000'000, { 12, 13, 10, 11 }, { 20, 21, 22, 23 }, { 32, 33, 30, 31 } },
    };
    // Ping-pong goes through the offsets 0, 1, 2, 3, 2, 1 and so comes home after six steps. At
    // 1,500,000 it has made exactly six; at 2,000,000 it has made eight, which is offset 2 again.
    for (const Tick& tick : ticks) {
        tickAt(tick.at);
        EXPECT_EQ(shownAt(10), tick.forward) << "at " << tick.at;
        EXPECT_EQ(shownAt(20), tick.backward) << "at " << tick.at;
        EXPECT_EQ(shownAt(30), tick.pingPong) << "at " << tick.at;
        // The neighbours on both sides of the forward range must never move.
        EXPECT_EQ(shown(14), 14);
        EXPECT_EQ(shown(9), 9);
    }
}

TEST_F(ColourCyclerTest, OnlyAStepLoadsAndOnlyTheEntriesOfTheRange)
{
    source.cycles = { { 100, 107, 10'000, CycleDirection::Forward, true } };
    start();
    // Forgets what was loaded up to the start, so that the count below is of loads made by ticks.
    m.clearColourLoads();
    // Ten steps a second make a step every 100,000 microseconds; these 99 ticks all fall before
    // the first.
    for (uint64_t at = 1000; at < 100'000; at += 1000)
        tickAt(at);
    EXPECT_TRUE(m.colourLoads().empty()) << "no step, no load";
    tickAt(100'000);
    ASSERT_EQ(m.colourLoads().size(), 1U);
    Table expected {};
    cycledColours(source.palette.data(), source.cycles, 100'000, expected.data());
    // Compares the whole table, so entries outside 100 to 107 must still hold the source's
    // colours.
    EXPECT_EQ(m.colourLoads().front().table, expected);
}

TEST_F(ColourCyclerTest, StoppingAndTurningARangeOffPutTheColoursBackExactly)
{
    source.cycles = { { 10, 13, 1000, CycleDirection::Forward, true }, { 50, 60, 3000, CycleDirection::PingPong, true } };
    start();
    tickAt(2'500'000);
    // Two steps have turned the range, so entry 10 shows 12. Without this check the return to 10
    // would prove nothing.
    ASSERT_NE(shown(10), 10);
    source.cycles[0].on = false;
    // No step falls between the two ticks: the first range stays at two steps and the second at
    // seven. The table must change because a range was turned off.
    tickAt(2'600'000);
    EXPECT_EQ(shownAt(10), (std::array { 10, 11, 12, 13 }));
    EXPECT_NE(shown(50), 50);
    cycler.stop();
    Table after {};
    m.readColours(after.data());
    EXPECT_EQ(after, test::numberedPalette());
    EXPECT_FALSE(cycler.running());
}

TEST_F(ColourCyclerTest, AChangedPaletteShowsAtTheNextTick)
{
    source.cycles = { { 10, 13, 1000, CycleDirection::Forward, true } };
    start();
    tickAt(1'000'000);
    // Entry 10 takes a new colour, which one step carries to entry 11.
    source.palette[30] = 63;
    source.palette[31] = 3;
    // One microsecond later no step is due, so the new colour can appear only if the tick notices
    // the changed palette.
    tickAt(1'000'001);
    // shownEntry takes the first byte plus 64 times the second, so 63 and 3 read as 255.
    EXPECT_EQ(shown(11), 63 + 64 * 3);
}

}  // namespace
}  // namespace bp::gfx
