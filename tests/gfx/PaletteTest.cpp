/*
 * Checks palette loading, fading, cycling and buffering against a simulated machine that records
 * colour table loads with their times. The fixture keeps that machine in scope for the whole test,
 * because the palette functions take no machine argument. A typical test loads a starting table,
 * calls one function, then compares the recorded loads, the retrace count and the clock with
 * values it works out for itself. Time is simulated, so the expected times are exact, with no
 * tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "gfx/Palette.h"
#include "gfx/PaletteBuffer.h"
#include "gfx/Primitives.h"
#include "platform/headless/HeadlessMachine.h"
#include "support/CaseNames.h"

namespace bp::gfx {
namespace {

using Table = std::array<uint8_t, kPaletteBytes>;
// The simulated clock counts microseconds, and a retrace falls on each whole multiple of this
// period.
constexpr uint64_t kFrame = platform::HeadlessMachine::kRetracePeriodMicroseconds;

class PaletteTest : public ::testing::Test {
protected:
    // Clearing the record leaves out the setup's own load, so a test counts only the loads made by
    // the function it calls. The clock and the retrace count are not reset; the expected values
    // rely on this load adding to neither.
    void load(const Table& t)
    {
        setDacBlock(t.data(), 0, 256);
        m.clearColourLoads();
    }

    platform::HeadlessMachine m { platform::HeadlessMachine::Options { platform::Machine::kGraphicsMode, true } };
    // Declared after m so that it is destroyed first, while the machine it refers to still exists.
    platform::MachineScope scope { m };
};

// A table whose brightest component is `brightest`, with a spread of values.
Table rampTo(uint8_t brightest)
{
    Table t {};
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = static_cast<uint8_t>((i * 37) % (brightest + 1U));
    // Pins the maximum, which the fade tests turn into a pass count. With 63 the formula gives
    // 3700 % 64 = 52 here, and if brightest + 1 were a multiple of 37 it would give 0 everywhere.
    t[100] = brightest;
    return t;
}

TEST_F(PaletteTest, DacBlockReadAndSingleColourGoThroughTheColourTable)
{
    // Loaded directly instead of through load(), because this load must stay in the record for the
    // count at the end.
    Table t = rampTo(63);
    setDacBlock(t.data(), 0, 256);
    Table back {};
    readDac(back.data());
    EXPECT_EQ(back, t);
    // An entry takes three bytes, so entry 200 starts at byte 600.
    setDacColour(200, 1, 2, 3);
    readDac(back.data());
    EXPECT_EQ(back[600], 1);
    EXPECT_EQ(back[601], 2);
    EXPECT_EQ(back[602], 3);
    EXPECT_EQ(m.colourLoads().size(), 2U);
}

TEST_F(PaletteTest, FadeOutOfABlackPaletteMakesOnePass)
{
    load(Table {});
    std::fill(m.screenMemory(), m.screenMemory() + kSurfaceBytes, 9);
    fadeOut(m.screenMemory(), 29280);
    EXPECT_EQ(m.retraceWaits(), 1);
    ASSERT_EQ(m.colourLoads().size(), 2U);  // the one pass, then the saved table
    EXPECT_EQ(m.colourLoads()[0].microseconds, kFrame);
    // One retrace and one delay are all the time spent: clearing the surface and restoring the
    // table add nothing to the clock.
    EXPECT_EQ(m.microsecondsNow(), kFrame + 29280);
    EXPECT_TRUE(std::all_of(m.screen(), m.screen() + kSurfaceBytes, [](uint8_t p) { return p == 0; }));
    EXPECT_EQ(m.colours(), Table {});
}

// The delay is in microseconds, as it is added straight to the expected clock.
struct Fade {
    uint8_t brightest;
    uint32_t delay;
};

class FadeTest : public PaletteTest, public ::testing::WithParamInterface<Fade> {};

// Brightest component M: M + 1 passes, each one retrace, one load of every
// component lowered by one more, and the delay; then the surface is cleared and
// the original table comes back.
TEST_P(FadeTest, PassesLowerEveryComponentTogetherAndTheTableComesBack)
{
    Fade f = GetParam();
    Table original = rampTo(f.brightest);
    load(original);
    m.wait(5);  // start between two retraces
    std::fill(m.screenMemory(), m.screenMemory() + kSurfaceBytes, 42);

    fadeOut(m.screenMemory(), f.delay);

    const int passes = f.brightest + 1;
    EXPECT_EQ(m.retraceWaits(), passes);
    const auto& loads = m.colourLoads();
    ASSERT_EQ(loads.size(), static_cast<std::size_t>(passes + 1));
    uint64_t clock = 5;
    for (int pass = 0; pass < passes; ++pass) {
        // Moves to the next multiple strictly after clock. From 5 that is kFrame, and with no
        // delay the next pass then waits a full period to 2 * kFrame; a delay longer than a period
        // skips the retraces it covers.
        clock = (clock / kFrame + 1) * kFrame;
        EXPECT_EQ(loads[static_cast<std::size_t>(pass)].microseconds, clock) << "pass " << pass;
        clock += f.delay;
        Table want {};
        // Components stop at 0 instead of wrapping: an original 3 is wanted as 2, 1, 0 and then
        // stays 0 while brighter ones go on falling.
        for (std::size_t i = 0; i < want.size(); ++i)
            want[i] = static_cast<uint8_t>(std::max(0, original[i] - (pass + 1)));
        ASSERT_EQ(loads[static_cast<std::size_t>(pass)].table, want) << "pass " << pass;
    }
    EXPECT_EQ(loads.back().table, original);
    EXPECT_EQ(m.colours(), original);
    EXPECT_EQ(m.microsecondsNow(), clock);
    EXPECT_TRUE(std::all_of(m.screen(), m.screen() + kSurfaceBytes, [](uint8_t p) { return p == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Fades, FadeTest,
                         ::testing::Values(Fade { 1, 0 }, Fade { 5, 976 }, Fade { 63, 0 }, Fade { 63, 29280 }),
                         [](const auto& caseInfo) {
                             return bp::test::caseName("Brightest", caseInfo.param.brightest, "Delay", caseInfo.param.delay);
                         });

struct Cycle {
    int16_t first;
    int16_t last;
    int16_t step;
};

class CycleTest : public PaletteTest, public ::testing::WithParamInterface<Cycle> {};

// Every entry on the walk from first to last takes the colour of the entry one
// step further on, last takes first's colour, and all others stay.
TEST_P(CycleTest, EntriesOnTheWalkMoveOneStepAndOthersStay)
{
    Cycle c = GetParam();
    Table original {};
    // Entry 1 becomes 1, 22, 43. Colours repeat every 64 entries, but entries one step apart
    // differ for the steps used below.
    for (int e = 0; e < 256; ++e)
        for (int k = 0; k < 3; ++k)
            original[static_cast<std::size_t>(e * 3 + k)] = static_cast<uint8_t>((e + k * 21) % 64);
    load(original);

    cyclePalette(c.first, c.last, c.step);

    // source[e] is the entry whose original colour e must hold afterwards; it starts as the
    // identity, so entries off the walk keep their own.
    std::array<int, 256> source {};
    for (int e = 0; e < 256; ++e)
        source[static_cast<std::size_t>(e)] = e;
    // Adding 256 keeps the index from going negative for step -1, where 0 leads to 255. The loop
    // ends only on landing exactly on last, so a new case needs a step that gets there: 10 with
    // step 300 goes to 54, then 98, and reaches 254 after 23 steps.
    for (int e = c.first; e != c.last; e = (e + c.step + 256) % 256)
        source[static_cast<std::size_t>(e)] = (e + c.step + 256) % 256;
    // Closes the ring. When first equals last the loop above does not run, and this maps the entry
    // to itself.
    source[static_cast<std::size_t>(c.last)] = c.first;

    ASSERT_EQ(m.colourLoads().size(), 1U);
    EXPECT_EQ(m.retraceWaits(), 1);
    EXPECT_EQ(m.colourLoads()[0].microseconds, kFrame);
    for (int e = 0; e < 256; ++e)
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(m.colours()[static_cast<std::size_t>(e * 3 + k)],
                      original[static_cast<std::size_t>(source[static_cast<std::size_t>(e)] * 3 + k)])
                << "entry " << e;
}

INSTANTIATE_TEST_SUITE_P(Cycles, CycleTest,
                         ::testing::Values(Cycle { 36, 251, 1 }, Cycle { 251, 36, -1 }, Cycle { 40, 40, 1 },
                                           Cycle { 250, 5, 1 }, Cycle { 5, 250, -1 }, Cycle { 0, 255, 1 },
                                           // A step longer than the table still walks inside it.
                                           Cycle { 10, 254, 300 }),
                         [](const auto& caseInfo) {
                             return bp::test::caseName("From", caseInfo.param.first, "To", caseInfo.param.last, "Step", caseInfo.param.step);
                         });

TEST_F(PaletteTest, TitleCycleLeavesTheEntriesOutsideTheRangeAndComesRoundAfterItsLength)
{
    Table original = rampTo(63);
    load(original);
    cyclePalette(36, 251, 1);
    for (std::size_t i = 0; i < 36 * 3; ++i)
        ASSERT_EQ(m.colours()[i], original[i]);
    for (std::size_t i = 252 * 3; i < kPaletteBytes; ++i)
        ASSERT_EQ(m.colours()[i], original[i]);
    // 216 entries: after 216 calls every colour is back in its place.
    for (int n = 1; n < 216; ++n)
        cyclePalette(36, 251, 1);
    EXPECT_EQ(m.colours(), original);
}

TEST_F(PaletteTest, EqualFirstAndLastStillLoadsTheTable)
{
    Table original = rampTo(30);
    load(original);
    cyclePalette(7, 7, 1);
    ASSERT_EQ(m.colourLoads().size(), 1U);
    EXPECT_EQ(m.colourLoads()[0].table, original);
}

TEST_F(PaletteTest, BufferOwnsACopyAndLoadsItOnlyWhenApplied)
{
    Table first = rampTo(20);
    PaletteBuffer buffer(first.data());
    // The buffer's first byte is 0, so a buffer that shared this memory would show 63.
    first[0] = 63;  // the buffer holds its own copy
    EXPECT_EQ(buffer.palette()[0], rampTo(20)[0]);
    EXPECT_TRUE(m.colourLoads().empty());

    buffer.apply();
    ASSERT_EQ(m.colourLoads().size(), 1U);
    EXPECT_TRUE(std::equal(m.colours().begin(), m.colours().end(), buffer.palette()));

    Table second = rampTo(50);
    buffer.copyFrom(second.data());
    // Still the one load from the first apply(): copyFrom changes only the buffer.
    EXPECT_EQ(m.colourLoads().size(), 1U);
    EXPECT_TRUE(std::equal(second.begin(), second.end(), buffer.palette()));
    buffer.apply();
    EXPECT_EQ(m.colours(), second);
}

}  // namespace
}  // namespace bp::gfx
