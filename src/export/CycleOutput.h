#pragma once

#include <span>
#include <string>

#include "gfx/ColourCycles.h"

namespace bp::exporter {

// The colour cycle ranges that are on, as the JSON atlas's "meta" holds them:
// a "cycles" member, a list of { "from", "to", "speed" (steps a second),
// "direction" ("forward", "reverse" or "pingpong") }, each line after
// `indent`, ending in a comma and a line break. Empty when none is on.
std::string cyclesJson(std::span<const gfx::CycleRange> cycles, const std::string& indent);

// The same as a C array `id`_cycles of { first, last, speed in thousandths of
// a step a second, direction: 0 forward, 1 reverse, 2 ping-pong } with its
// count `macro`_CYCLE_COUNT. Empty when none is on.
std::string cyclesC(std::span<const gfx::CycleRange> cycles, const std::string& id, const std::string& macro);

}  // namespace bp::exporter
