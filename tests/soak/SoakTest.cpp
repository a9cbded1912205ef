// The whole program under random use: a seeded stream of pointer moves,
// presses, releases, drags, keys and typed text through start-up, the
// editor, its dialogs and players and the exit, run after run, with the
// program's data files present, missing or damaged at each start. Every
// command is checked as it ends (see SoakWatch), the protected files after
// every run. BITPAINT_SOAK_POLLS sets the number of polls (1,000,000 by
// default, shared by the seeds below); BITPAINT_SOAK_SEED runs one seed alone
// (Soak.ChosenSeed) for that many polls, to replay a failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "SoakRun.h"

namespace bp::soak {
namespace {

std::optional<uint64_t> fromEnvironment(const char* name)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0')
        throw std::invalid_argument(std::string(name) + " must be a whole number, not '" + text + "'");
    return value;
}

constexpr uint64_t kDefaultPolls = 1000000;

// The seeds of every run; the polls are shared among them, so they can run
// side by side.
constexpr uint64_t kSeeds[] = { 1, 2, 3, 4 };

void expectClean(const SoakReport& report)
{
    std::cout << report.summary();
    EXPECT_TRUE(report.failure.empty()) << report.failure;
}

class SoakSeeds : public ::testing::TestWithParam<uint64_t> {};

TEST_P(SoakSeeds, EveryCheckHolds)
{
    if (fromEnvironment("BITPAINT_SOAK_SEED"))
        GTEST_SKIP() << "BITPAINT_SOAK_SEED chooses one seed alone";
    const uint64_t total = fromEnvironment("BITPAINT_SOAK_POLLS").value_or(kDefaultPolls);
    const uint64_t polls = (total + std::size(kSeeds) - 1) / std::size(kSeeds);
    const SoakReport report = runSoak(GetParam(), polls);
    EXPECT_EQ(report.polls, polls);
    expectClean(report);
}

INSTANTIATE_TEST_SUITE_P(Soak, SoakSeeds, ::testing::ValuesIn(kSeeds),
                         [](const ::testing::TestParamInfo<uint64_t>& seed) {
                             return "seed" + std::to_string(seed.param);
                         });

// Seeds whose stream once broke a check, each up to the poll that broke it
// and a little beyond: the fault it found stays mended. (A change to the
// generator or to the program's response changes the stream, so these
// replay the same steps only while both stay as they were; they still soak.)
struct KeptSeed {
    const char* fault;
    uint64_t seed;
    uint64_t polls;
};
constexpr const char* kKilledWhileSpent =
    "a kill while the press that closed a menu was held left that press to be checked against the next program's"
    " set";
constexpr KeptSeed kKeptSeeds[] = {
    { "a press of both buttons that closed a menu let the right button pick a colour in the pixel editor", 6,
      236200 },
    { kKilledWhileSpent, 3, 1336500 },
    { kKilledWhileSpent, 1, 8377500 },
    { kKilledWhileSpent, 8, 1047600 },
};

void PrintTo(const KeptSeed& kept, std::ostream* out)
{
    *out << "seed " << kept.seed << ", " << kept.polls << " polls";
}

// One test each, so that they run side by side.
class KeptSeeds : public ::testing::TestWithParam<KeptSeed> {};

TEST_P(KeptSeeds, StayMended)
{
    const KeptSeed& kept = GetParam();
    SCOPED_TRACE(kept.fault);
    expectClean(runSoak(kept.seed, kept.polls));
}

INSTANTIATE_TEST_SUITE_P(Soak, KeptSeeds, ::testing::ValuesIn(kKeptSeeds),
                         [](const ::testing::TestParamInfo<KeptSeed>& kept) {
                             return "seed" + std::to_string(kept.param.seed);
                         });

TEST(Soak, ChosenSeed)
{
    const std::optional<uint64_t> seed = fromEnvironment("BITPAINT_SOAK_SEED");
    if (!seed)
        GTEST_SKIP() << "set BITPAINT_SOAK_SEED (and BITPAINT_SOAK_POLLS) to run one seed";
    expectClean(runSoak(*seed, fromEnvironment("BITPAINT_SOAK_POLLS").value_or(kDefaultPolls)));
}

}  // namespace
}  // namespace bp::soak
