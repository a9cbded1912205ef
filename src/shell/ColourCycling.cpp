/*
 * Drives colour cycling on the screen through a CyclingSource, whose lifetime is the on/off
 * switch: constructing it starts the cycler and destroying it stops the cycler. The cycler gets
 * its palette and ranges from that object, which reads them afresh from the editor state at each
 * call, so edits reach it without a restart.
 */
#include "shell/ColourCycling.h"

#include <algorithm>
#include <cstring>

#include "doc/Document.h"
#include "platform/Machine.h"
#include "shell/CommandSupport.h"
#include "shell/EditorState.h"
#include "ui/Dialog.h"
#include "ui/InterfaceColours.h"

namespace bp::shell {

namespace {

bool touchesInterface(const gfx::CycleRange& range)
{
    // Both ends belong to the range, so 10 to 12 tests three entries.
    for (int entry = range.first; entry <= range.last; ++entry) {
        if (ui::interfaceColours().drawsWith(entry))
            return true;
    }
    return false;
}

// A range that is off or has a fault neither runs nor causes a refusal.
bool cycles(const gfx::CycleRange& range) { return range.on && !gfx::cycleRangeFault(range); }

}  // namespace

CyclingSource::CyclingSource(const EditorState& state)
    : m_state(state)
{
    // The cycler is handed this very object, so it has to stay at one address while cycling runs.
    gfx::colourCycler().start(*this);
}

CyclingSource::~CyclingSource() { gfx::colourCycler().stop(); }

void CyclingSource::unrotated(gfx::Palette out) const
{
    if (m_state.document)
        std::memcpy(out, m_state.document->palette(), gfx::kPaletteBytes);
    else
        platform::machine().readColours(out);
}

std::span<const gfx::CycleRange> CyclingSource::ranges() const
{
    // A palette change may give the interface entries of a range: that one
    // then stays still.
    m_ranges.clear();
    for (const gfx::CycleRange& range : m_state.document->cycles()) {
        if (cycles(range) && !touchesInterface(range))
            m_ranges.push_back(range);
    }
    // The span views m_ranges, so the next call invalidates it.
    return m_ranges;
}

std::optional<std::string> cyclingRefusal(std::span<const gfx::CycleRange> ranges)
{
    for (const gfx::CycleRange& range : ranges) {
        if (cycles(range) && touchesInterface(range))
            return "Cycle range on interface colours";
    }
    return std::nullopt;
}

Outcome cycleColoursCommand(EditorState& state)
{
    if (state.cycling) {
        stopCycling(state);
        return Outcome::Done;
    }
    const std::vector<gfx::CycleRange>& ranges = state.document->cycles();
    if (std::none_of(ranges.begin(), ranges.end(), cycles))
        return tellOk(state, "No colour cycles") == ui::DialogResult::Closed ? Outcome::Closed : Outcome::Withdrawn;
    if (const auto refusal = cyclingRefusal(ranges))
        return tellOk(state, *refusal) == ui::DialogResult::Closed ? Outcome::Closed : Outcome::Withdrawn;
    state.cycling = std::make_unique<CyclingSource>(state);
    return Outcome::Done;
}

// Resetting an empty pointer does nothing, so this may be called when no cycling runs.
void stopCycling(EditorState& state) { state.cycling.reset(); }

}  // namespace bp::shell
