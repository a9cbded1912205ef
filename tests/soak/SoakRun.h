#pragma once

// One soak: a seeded stream of input fed to the whole program, started again
// each time it ends, for a number of polls counted across the runs.
#include <array>
#include <cstdint>
#include <string>

#include "SoakFolder.h"
#include "SoakWatch.h"

namespace bp::soak {

struct SoakReport {
    uint64_t seed { 0 };
    uint64_t polls { 0 };
    uint64_t runs { 0 };
    std::array<uint64_t, kStartupKinds> startups {};
    SoakCounts counts {};
    // Empty when every check held; otherwise what broke, where, and how to
    // run the same again.
    std::string failure {};

    std::string summary() const;
};

SoakReport runSoak(uint64_t seed, uint64_t polls);

}  // namespace bp::soak
