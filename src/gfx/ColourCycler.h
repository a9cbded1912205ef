#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "gfx/ColourCycles.h"

namespace bp::gfx {

// Where live cycling finds what it turns: the unrotated palette (the one the
// program keeps and saves) and the ranges to cycle, asked again at every tick,
// so that a palette change or an edited range shows at once.
class CycleSource {
public:
    virtual ~CycleSource() = default;
    virtual void unrotated(Palette out) const = 0;
    virtual std::span<const CycleRange> ranges() const = 0;
};

// Cycles the machine's colour table while the program goes on: every poll
// ticks it, and a tick loads the entries of the ranges as they are at that
// time since the start, when the table shows them otherwise. Nothing but the
// colour table changes. Stopping loads the unrotated entries back.
class ColourCycler {
public:
    // Starts at the machine's time now; the source must outlive the cycling.
    void start(const CycleSource& source);
    void stop();
    bool running() const { return m_source != nullptr; }
    // Loads what has changed since the last tick and asks the machine to wake
    // the polls when the next step is due.
    void tick();

private:
    // Loads the entries marked in `entries` where `table` differs from the
    // colour table.
    static void loadDifferences(const uint8_t* table, const std::array<bool, 256>& entries);

    const CycleSource* m_source { nullptr };
    uint64_t m_start { 0 };
    // The entries cycling has loaded a turned colour into.
    std::array<bool, 256> m_turned {};
};

// The program's one cycler, which the input polls tick.
ColourCycler& colourCycler();

}  // namespace bp::gfx
