#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gfx/ColourCycler.h"
#include "shell/Command.h"

namespace bp::shell {

struct EditorState;

// What the screen cycles: the document's palette, unrotated, and the set's
// ranges that are on and keep off the interface's entries. While it exists
// the program's cycler runs on it; it stops the cycling when it goes, which
// loads the unrotated colours back.
class CyclingSource : public gfx::CycleSource {
public:
    explicit CyclingSource(const EditorState& state);
    ~CyclingSource() override;
    CyclingSource(const CyclingSource&) = delete;
    CyclingSource& operator=(const CyclingSource&) = delete;

    void unrotated(gfx::Palette out) const override;
    std::span<const gfx::CycleRange> ranges() const override;

private:
    const EditorState& m_state;
    // The ranges asked for last, those that may cycle.
    mutable std::vector<gfx::CycleRange> m_ranges {};
};

// The message for ranges that cannot cycle on the screen: one that holds an
// entry the interface is drawn with; nothing when all may.
std::optional<std::string> cyclingRefusal(std::span<const gfx::CycleRange> ranges);

// K: colour cycling on the screen on, or off again (the colours then are the
// palette's exactly). It does not start without a range that is on ("No
// colour cycles"), nor with one that touches the interface's colours
// ("Cycle range on interface colours"). Only the colour table changes;
// the palette that is saved stays unrotated.
Outcome cycleColoursCommand(EditorState& state);

// Stops colour cycling on the screen, if it runs.
void stopCycling(EditorState& state);

}  // namespace bp::shell
