#include "gfx/ColourCycler.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/Machine.h"

namespace bp::gfx {

namespace {

using Table = std::array<uint8_t, kPaletteBytes>;

// A program at rest wakes for the steps on a grid of this many microseconds
// since the start, 25 times a second at most: steps of several ranges that
// fall between two points of it show in one picture, at most a point late,
// which keeps the window's cost of cycling low. A poll for anything else
// shows the steps due by then at once.
constexpr double kWakeGrid = 40'000;

// Microseconds from `elapsed` to the point of the grid at or after the next
// step of any range that is on.
uint64_t untilNextStep(std::span<const CycleRange> ranges, uint64_t elapsed)
{
    double soonest = std::numeric_limits<double>::infinity();
    for (const CycleRange& range : ranges) {
        if (!range.on || cycleRangeFault(range) || cyclePeriodSteps(range) == 1)
            continue;
        const auto next = static_cast<double>(cycleSteps(range, elapsed) + 1);
        const double at = std::ceil(std::ceil(next * 1e9 / static_cast<double>(range.speed)) / kWakeGrid) * kWakeGrid;
        soonest = std::min(soonest, at - static_cast<double>(elapsed));
    }
    if (!std::isfinite(soonest))
        return 0;
    return soonest < 1 ? 1 : static_cast<uint64_t>(soonest);
}

}  // namespace

void ColourCycler::start(const CycleSource& source)
{
    m_source = &source;
    m_start = platform::machine().microsecondsNow();
    tick();
}

void ColourCycler::stop()
{
    if (m_source == nullptr)
        return;
    Table unrotated {};
    m_source->unrotated(unrotated.data());
    loadDifferences(unrotated.data(), m_turned);
    m_turned = {};
    m_source = nullptr;
}

void ColourCycler::tick()
{
    if (m_source == nullptr)
        return;
    platform::Machine& machine = platform::machine();
    const uint64_t elapsed = machine.microsecondsNow() - m_start;
    const std::span<const CycleRange> ranges = m_source->ranges();
    Table unrotated {};
    m_source->unrotated(unrotated.data());
    Table turned {};
    cycledColours(unrotated.data(), ranges, elapsed, turned.data());

    // The entries of the ranges now, and those of ranges gone or turned off
    // since (which get their own colours back).
    std::array<bool, 256> cycling {};
    for (const CycleRange& range : ranges) {
        if (range.on && !cycleRangeFault(range))
            std::fill(cycling.begin() + range.first, cycling.begin() + range.last + 1, true);
    }
    std::array<bool, 256> wanted = cycling;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        wanted[i] = wanted[i] || m_turned[i];
    loadDifferences(turned.data(), wanted);
    m_turned = cycling;

    if (const uint64_t wait = untilNextStep(ranges, elapsed); wait != 0)
        machine.wakeWithin(wait);
}

void ColourCycler::loadDifferences(const uint8_t* table, const std::array<bool, 256>& entries)
{
    platform::Machine& machine = platform::machine();
    Table shown {};
    machine.readColours(shown.data());
    // Runs of entries that differ go in one load each.
    int i = 0;
    while (i < 256) {
        auto differs = [&](int e) {
            const auto at = static_cast<std::size_t>(e) * 3;
            return entries[static_cast<std::size_t>(e)] && std::memcmp(table + at, shown.data() + at, 3) != 0;
        };
        if (!differs(i)) {
            ++i;
            continue;
        }
        int end = i + 1;
        while (end < 256 && differs(end))
            ++end;
        machine.loadColours(table + static_cast<std::size_t>(i) * 3, i, end - i);
        i = end;
    }
}

ColourCycler& colourCycler()
{
    static ColourCycler cycler;
    return cycler;
}

}  // namespace bp::gfx
