/*
 * Checks the arithmetic and the text form of colour cycles with no machine or clock: time is
 * passed in as microseconds. A numbered palette goes through cycledColours, and the entry number
 * read back from each colour tells where that colour came from. The same helper builds whole films
 * of tables, against which the loop lengths from seamlessCycleFrames are tested. Ranges and speeds
 * are also parsed from text and written back. Speeds are whole thousandths of a step a second
 * throughout, so 2500 means 2.5.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "NumberedPalette.h"
#include "gfx/ColourCycles.h"

namespace bp::gfx {
namespace {

using Table = std::array<uint8_t, kPaletteBytes>;

Table numbered() { return test::numberedPalette(); }
int shown(const Table& table, int entry) { return test::shownEntry(table.data(), entry); }

// The table at one moment, worked out from the start and not from an earlier table, so calls may
// come in any order of time. `out` begins as zeros, so entries left unwritten would all read as 0.
Table cycledAt(std::span<const CycleRange> ranges, uint64_t microseconds)
{
    const Table unrotated = numbered();
    Table out {};
    cycledColours(unrotated.data(), ranges, microseconds, out.data());
    return out;
}

struct TickCase {
    const char* name;
    CycleDirection direction;
    uint32_t speed;
    uint64_t microseconds;
    std::array<int, 4> entries;  // what entries 10..13 show
};

class CycleTicks : public ::testing::TestWithParam<TickCase> {};

TEST_P(CycleTicks, EntriesShowTheColoursTheirStepsBring)
{
    const TickCase& c = GetParam();
    // All cases share the range 10 to 13; they differ in speed, direction and time.
    const std::array ranges { CycleRange { 10, 13, c.speed, c.direction, true } };
    const Table t = cycledAt(ranges, c.microseconds);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(shown(t, 10 + k), c.entries[static_cast<std::size_t>(k)]) << "entry " << 10 + k;
    // Entries outside the range keep their colours, whatever the time.
    for (int entry : { 0, 9, 14, 255 })
        EXPECT_EQ(shown(t, entry), entry);
}

constexpr auto F = CycleDirection::Forward;
constexpr auto B = CycleDirection::Backward;
constexpr auto P = CycleDirection::PingPong;

// Forward, each colour moves one entry up and the last wraps to the first, so after one step entry
// 10 shows 13. Ping-pong over four entries repeats after six steps, so at seven steps it stands
// where it stood at one. At 2.5 steps a second, two seconds are five steps, which for four entries
// is the same as one. At 125 a step takes eight seconds. The times one microsecond short check
// that steps are rounded down.
INSTANTIATE_TEST_SUITE_P(
    Directions, CycleTicks,
    ::testing::Values(
        TickCase { "ForwardAtStart", F, 1000, 0, { 10, 11, 12, 13 } },
        TickCase { "ForwardJustBeforeTheFirstStep", F, 1000, 999'999, { 10, 11, 12, 13 } },
        TickCase { "ForwardAtTheFirstStep", F, 1000, 1'000'000, { 13, 10, 11, 12 } },
        TickCase { "ForwardAtTheThirdStep", F, 1000, 3'000'000, { 11, 12, 13, 10 } },
        TickCase { "ForwardRoundOnce", F, 1000, 4'000'000, { 10, 11, 12, 13 } },
        TickCase { "BackwardAtTheFirstStep", B, 1000, 1'000'000, { 11, 12, 13, 10 } },
        TickCase { "BackwardAtTheThirdStep", B, 1000, 3'000'000, { 13, 10, 11, 12 } },
        TickCase { "BackwardRoundOnce", B, 1000, 4'000'000, { 10, 11, 12, 13 } },
        TickCase { "PingPongOut", P, 1000, 2'000'000, { 12, 13, 10, 11 } },
        TickCase { "PingPongAtTheEnd", P, 1000, 3'000'000, { 11, 12, 13, 10 } },
        TickCase { "PingPongOnTheWayBack", P, 1000, 4'000'000, { 12, 13, 10, 11 } },
        TickCase { "PingPongBackHome", P, 1000, 6'000'000, { 10, 11, 12, 13 } },
        TickCase { "PingPongOutAgain", P, 1000, 7'000'000, { 13, 10, 11, 12 } },
        // 2.5 steps a second: a step every 400 ms exactly.
        TickCase { "FractionJustBeforeAStep", F, 2500, 399'999, { 10, 11, 12, 13 } },
        TickCase { "FractionAtAStep", F, 2500, 400'000, { 13, 10, 11, 12 } },
        TickCase { "FractionAfterTwoSeconds", F, 2500, 2'000'000, { 13, 10, 11, 12 } },
        TickCase { "SlowBackward", B, 125, 8'000'000, { 11, 12, 13, 10 } },
        TickCase { "SlowBackwardJustBefore", B, 125, 7'999'999, { 10, 11, 12, 13 } }),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ColourCycles, RangesThatAreOffOrOneEntryLongStayStill)
{
    // The second range is on and fast, but turning a single entry gives back the same entry.
    const std::array ranges { CycleRange { 10, 13, 1000, F, false }, CycleRange { 40, 40, 5000, F, true } };
    EXPECT_EQ(cycledAt(ranges, 3'000'000), numbered());
}

TEST(ColourCycles, StepsStayExactAfterMonthsOfCycling)
{
    const CycleRange range { 0, 255, 999'999, F, true };
    // The ULL suffix keeps the product in 64 bits; it would overflow an int.
    const uint64_t ninetyDays = 90ULL * 24 * 3600 * 1'000'000;
    // 999.999 steps a second for 7,776,000 seconds.
    EXPECT_EQ(cycleSteps(range, ninetyDays), 7'776'000ULL * 999'999 / 1000);
}

TEST(ColourCycles, LaterRangesTurnTheColoursEarlierOnesLeft)
{
    // Both turn forward a step: 10..13 first, then 12..15 from what it left.
    const std::array ranges { CycleRange { 10, 13, 1000, F, true }, CycleRange { 12, 15, 1000, F, true } };
    const Table t = cycledAt(ranges, 1'000'000);
    // The first range leaves 13, 10, 11, 12 in entries 10 to 13. Entries 12 to 15 then hold 11,
    // 12, 14, 15, and one step forward turns them into 15, 11, 12, 14. The order of the ranges
    // therefore affects the result.
    const std::array<int, 6> expected { 13, 10, 15, 11, 12, 14 };
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(shown(t, 10 + k), expected[static_cast<std::size_t>(k)]) << "entry " << 10 + k;
}

// Ranges, the time between two frames, and the length in frames of the shortest loop expected.
struct LoopCase {
    const char* name;
    std::vector<CycleRange> ranges;
    uint64_t frameMicroseconds;
    uint64_t frames;
};

class SeamlessLoop : public ::testing::TestWithParam<LoopCase> {};

// The film of `frames` frames repeats exactly, and no shorter one does.
TEST_P(SeamlessLoop, IsTheShortestFilmThatRepeats)
{
    const LoopCase& c = GetParam();
    const auto frames = seamlessCycleFrames(c.ranges, c.frameMicroseconds, 10'000);
    // Stops here if there is no value, since the next line dereferences it.
    ASSERT_TRUE(frames.has_value());
    EXPECT_EQ(*frames, c.frames);
    std::vector<Table> film;
    // Two loops' worth of frames, so that each frame of the first has its counterpart in the
    // second.
    for (uint64_t f = 0; f < 2 * c.frames; ++f)
        film.push_back(cycledAt(c.ranges, f * c.frameMicroseconds));
    for (uint64_t f = 0; f < c.frames; ++f)
        ASSERT_EQ(film[f], film[f + c.frames]) << "frame " << f;
    // Tries each smaller length as a period over the whole film. One frame that differs rules a
    // length out, and the inner loop stops there.
    for (uint64_t shorter = 1; shorter < c.frames; ++shorter) {
        bool repeats = true;
        for (uint64_t f = 0; f + shorter < film.size() && repeats; ++f)
            repeats = film[f] == film[f + shorter];
        EXPECT_FALSE(repeats) << shorter << " frames would do";
    }
}

// A loop ends when whole turns fall on a whole frame. At one step a second and ten frames a
// second, four entries need 40 frames. Ping-pong at 2.5 steps needs six steps of four frames, 24.
// Both together need the least common multiple, 120. At 15 steps a second a frame is 1.5 steps, so
// five entries first come home on a frame after ten frames, which are 15 steps or three turns.
// With nothing on, one frame is enough.
INSTANTIATE_TEST_SUITE_P(
    Periods, SeamlessLoop,
    ::testing::Values(
        LoopCase { "NothingOn", { CycleRange { 10, 13, 1000, F, false } }, 100'000, 1 },
        LoopCase { "AStepAFrame", { CycleRange { 10, 13, 10'000, F, true } }, 100'000, 4 },
        LoopCase { "TenFramesAStep", { CycleRange { 10, 13, 1000, B, true } }, 100'000, 40 },
        LoopCase { "PingPongAtAFraction", { CycleRange { 10, 13, 2500, P, true } }, 100'000, 24 },
        LoopCase { "TwoRanges",
                   { CycleRange { 10, 13, 1000, F, true }, CycleRange { 20, 23, 2500, P, true } },
                   100'000,
                   120 },
        LoopCase { "ThreeStepsInTwoFrames", { CycleRange { 0, 4, 15'000, F, true } }, 100'000, 10 }),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ColourCycles, NoSeamlessLoopWithinTheLimitSaysSo)
{
    // 0.001 steps a second round 256 entries: millions of frames.
    const std::array ranges { CycleRange { 0, 255, 1, F, true } };
    // One step takes 1000 seconds, or 10,000 frames, so the full turn is 2,560,000 frames against
    // a limit of 10,000.
    EXPECT_FALSE(seamlessCycleFrames(ranges, 100'000, 10'000).has_value());
}

// An empty `range` means that the text must be refused.
struct TextCase {
    const char* text;
    std::optional<CycleRange> range;
};

class CycleText : public ::testing::TestWithParam<TextCase> {};

// A case's name spells its text: "16-31@2.5" is 16To31At2Point5.
std::string textCaseName(const ::testing::TestParamInfo<TextCase>& info)
{
    // Test names may hold only letters, digits and underscores, so the signs used in the texts are
    // spelled out. Other characters pass through unchanged: a new text with a blank, say, needs
    // its own case here.
    std::string name;
    for (const char* c = info.param.text; *c != '\0'; ++c) {
        switch (*c) {
        case '-': name += "To"; break;
        case '@': name += "At"; break;
        case '.': name += "Point"; break;
        case ':': name += '_'; break;
        default: name += *c;
        }
    }
    return name.empty() ? "Empty" : name;
}

TEST_P(CycleText, ReadsRangesAndRefusesTheRest)
{
    const TextCase& c = GetParam();
    const ParsedCycleRange parsed = parseCycleRange(c.text);
    EXPECT_EQ(parsed.range, c.range) << c.text;
    if (c.range) {
        EXPECT_TRUE(parsed.fault.empty());
        // Compares ranges and not texts, as one range has several spellings: forward may be named
        // or left out.
        EXPECT_EQ(parseCycleRange(formatCycleRange(*c.range)).range, c.range) << formatCycleRange(*c.range);
    } else {
        // A refusal must come with a reason, just as an accepted range must come without one.
        EXPECT_FALSE(parsed.fault.empty()) << c.text;
    }
}

// The refused texts sit close to the limits: entry 256, speed 0, a speed a thousandth above 1000,
// and a fourth decimal, which thousandths cannot hold. A range of one entry is allowed, and so is
// a speed that starts with its point.
INSTANTIATE_TEST_SUITE_P(
    Texts, CycleText,
    ::testing::Values(TextCase { "16-31@2", CycleRange { 16, 31, 2000, F, true } },
                      TextCase { "16-31@2.5:reverse", CycleRange { 16, 31, 2500, B, true } },
                      TextCase { "0-255@.125:pingpong", CycleRange { 0, 255, 125, P, true } },
                      TextCase { "7-7@1000:forward", CycleRange { 7, 7, 1'000'000, F, true } },
                      TextCase { "16-31", std::nullopt }, TextCase { "31-16@2", std::nullopt },
                      TextCase { "16-256@2", std::nullopt }, TextCase { "16-31@0", std::nullopt },
                      TextCase { "16-31@1000.001", std::nullopt }, TextCase { "16-31@2.5555", std::nullopt },
                      TextCase { "16-31@2:sideways", std::nullopt }, TextCase { "a-31@2", std::nullopt },
                      TextCase { "16-31@", std::nullopt }, TextCase { "-16-31@2", std::nullopt }),
    textCaseName);

TEST(ColourCycles, SpeedsReadAndWriteAsTheUserTypesThem)
{
    // Writing drops trailing zeros, and the point too when nothing follows it, but puts a 0 before
    // a bare fraction.
    EXPECT_EQ(formatCycleSpeed(2500), "2.5");
    EXPECT_EQ(formatCycleSpeed(125), "0.125");
    EXPECT_EQ(formatCycleSpeed(3000), "3");
    EXPECT_EQ(parseCycleSpeed("0.125"), 125U);
    // A point without any digit is no number, and must not be read as 0.
    EXPECT_EQ(parseCycleSpeed("."), std::nullopt);
}

}  // namespace
}  // namespace bp::gfx
