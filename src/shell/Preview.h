#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/Command.h"

namespace bp::sprite {
class SpriteList;
}

namespace bp::shell {

struct EditorState;

// A sequence as Quick Animate played it: its text (sprite numbers) and the
// wait after each frame it ended with, in microseconds.
struct PlayedSequence {
    std::string sequence {};
    uint32_t delay { 0 };
};

// The preview's animation: the frames of a sequence one after another in the
// current sprite's place of the sprite list, each held `delay` microseconds
// (at 0, one display picture), while the editor goes on. Between frames it
// asks the machine to wake the polls only when the next frame is due. Only
// the screen changes, never the set.
class Preview {
public:
    Preview(std::vector<int16_t> frames, uint32_t delay);

    // Draws the frame due now unless it is shown already, and asks for a wake
    // at the next one. A frame overdue (the polls stopped for a dialog or a
    // menu) is drawn at once, and the frames go on from then.
    void tick(sprite::SpriteList& list);

private:
    std::vector<int16_t> m_frames;
    uint64_t m_period;
    std::size_t m_index { 0 };
    // When the next frame is due; none before the first is drawn.
    std::optional<uint64_t> m_nextAt {};
};

// P: the preview on, or off again (the list then shows the current sprite
// as before). It plays the sequence Quick Animate played last, at the speed
// that run ended with, or else the set's first named animation at its own
// speed; with neither it tells "No animation - Quick Animate or A", and a
// sequence that no longer fits the set, "Bad sequence".
Outcome previewCommand(EditorState& state);

// After a Quick Animate run: what P plays next (a preview that is on goes on
// with what it plays, so the run leaves the screen as it was).
void quickAnimatePlayed(EditorState& state, PlayedSequence played);

// Called by the command loop at each pass while no menu is open: the
// preview's next frame when due.
void tickPreview(EditorState& state);

// Ends the preview, if it plays (the list shows the current sprite again).
void stopPreview(EditorState& state);

}  // namespace bp::shell
