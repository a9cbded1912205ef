#include "shell/Preview.h"

#include <utility>

#include "doc/Document.h"
#include "doc/SequenceParsing.h"
#include "doc/SequenceSet.h"
#include "platform/Machine.h"
#include "shell/CommandSupport.h"
#include "shell/EditorState.h"
#include "shell/SheetSettingsFile.h"
#include "sprite/SpriteList.h"

namespace bp::shell {

namespace {

// A display picture: a frame without a delay lasts as long as the window
// shows one.
constexpr uint64_t kPicturePeriod = 1'000'000 / 70;

// The sequence P plays, with its delay: the last one Quick Animate played, or
// the set's first named animation.
std::optional<PlayedSequence> sequenceToPreview(const EditorState& state)
{
    if (state.lastQuickAnimate)
        return state.lastQuickAnimate;
    if (state.animations.empty())
        return std::nullopt;
    const files::NamedAnimation& first = state.animations.front();
    return PlayedSequence { first.sequence, frameDelay(first) };
}

// Starts a preview of `played` on the set in place; false when the sequence
// does not fit it.
bool startPreview(EditorState& state, const PlayedSequence& played)
{
    doc::SequenceSet parsed;
    if (doc::parseQuickAnimate(played.sequence, state.document->sprites(), parsed) != files::ParseResult::Accepted
        || parsed.sequenceCount() < 1 || parsed.sequenceLength(0) < 1)
        return false;
    state.preview = std::make_unique<Preview>(parsed.sequence(0), played.delay);
    state.preview->tick(*state.spriteList);
    return true;
}

}  // namespace

Preview::Preview(std::vector<int16_t> frames, uint32_t delay)
    : m_frames(std::move(frames))
    , m_period(delay != 0 ? delay : kPicturePeriod)
{
}

void Preview::tick(sprite::SpriteList& list)
{
    if (m_frames.empty())
        return;
    platform::Machine& machine = platform::machine();
    const uint64_t now = machine.microsecondsNow();
    if (!m_nextAt) {
        list.showPreview(m_frames[m_index]);
        m_nextAt = now + m_period;
    } else if (now >= *m_nextAt) {
        m_index = (m_index + 1) % m_frames.size();
        list.showPreview(m_frames[m_index]);
        *m_nextAt += m_period;
        if (*m_nextAt <= now)
            m_nextAt = now + m_period;
    }
    machine.wakeWithin(*m_nextAt - now);
}

Outcome previewCommand(EditorState& state)
{
    if (state.preview) {
        stopPreview(state);
        return Outcome::Done;
    }
    const std::optional<PlayedSequence> played = sequenceToPreview(state);
    if (!played)
        return declined(tellOk(state, "No animation - Quick Animate or A"));
    if (!startPreview(state, *played))
        return declined(tellOk(state, "Bad sequence"));
    return Outcome::Done;
}

void quickAnimatePlayed(EditorState& state, PlayedSequence played) { state.lastQuickAnimate = std::move(played); }

void tickPreview(EditorState& state)
{
    if (state.preview && state.spriteList)
        state.preview->tick(*state.spriteList);
}

void stopPreview(EditorState& state)
{
    if (!state.preview)
        return;
    state.preview.reset();
    if (state.spriteList)
        state.spriteList->endPreview();
}

}  // namespace bp::shell
