#include "shell/AnimationCommands.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "anim/AnimationPlayer.h"
#include "doc/Document.h"
#include "doc/SequenceParsing.h"
#include "gfx/Font.h"
#include "gfx/Primitives.h"
#include "input/Mouse.h"
#include "shell/CommandSupport.h"
#include "shell/EditorState.h"
#include "shell/Forms.h"
#include "shell/Preview.h"
#include "shell/SheetSettingsFile.h"
#include "ui/Colours.h"
#include "ui/FormDialog.h"
#include "ui/InterfaceColours.h"
#include "ui/TextPanel.h"

namespace bp::shell {

namespace {

// All values are screen pixels, lineX too: it is not measured from the panel. The quick panel
// begins at x 70 and its lines at 85, so 15 pixels in; the full one at 30 and 40, so 10 in.
struct PanelPlace {
    int16_t x1, y1, x2, y2;
    const char* caption;
    int16_t lineX;
};
constexpr PanelPlace kQuickPanel { 70, 40, 249, 189, "Quick Animate", 85 };
constexpr PanelPlace kFullPanel { 30, 40, 290, 189, "Full Animate", 40 };

struct HelpLine {
    const char* text;
    int16_t y;
};
// Shared by both panels: the two end at y 189, below the last line at 175.
constexpr HelpLine kSpeedLines[] = {
    { "+ increases speed", 145 },
    { "- decreases speed", 155 },
    { "CTRL-S resets speed", 165 },
    { "ESC quits", 175 },
};

// Plays `sequences` over the main screen: the pointer hidden for the whole
// run, the help panel with its lines, the player working on a copy of the
// screen in the back buffer. Afterwards the screen is as it was, and `delay`
// (the wait after each frame to start with) the one the run ended with. Done,
// or Closed when a close request ended the run.
Outcome play(EditorState& state, const doc::SequenceSet& sequences, anim::AnimationPlayer::Mode mode,
             const PanelPlace& place, const std::vector<HelpLine>& lines, uint32_t& delay)
{
    anim::AnimationPlayer player(state.document->sprites(), sequences, state.screen, state.backBuffer);
    player.setDelay(delay);
    input::mouse().hide();
    ui::TextPanel panel(ui::Rect { place.x1, place.y1, place.x2, place.y2 }, ui::kWidgetColours, ui::kBevelWidth, true,
                        ui::DrawContext { state.screen, &state.font },
                        ui::Caption { place.caption, ui::kTextColour, ui::HAlign::Centre, ui::VAlign::Top });
    panel.show();
    for (const HelpLine& line : lines)
        gfx::drawText(state.font, place.lineX, line.y, static_cast<uint8_t>(ui::shown(ui::kTextColour)), line.text,
                      state.screen);
    gfx::copySurface(state.backBuffer, state.screen);
    const anim::AnimationPlayer::End end =
        mode == anim::AnimationPlayer::Mode::Quick ? player.quickAnimate() : player.fullAnimate();
    panel.hide();
    input::mouse().show();
    delay = player.delay();
    return end == anim::AnimationPlayer::End::Closed ? Outcome::Closed : Outcome::Done;
}

}  // namespace

Outcome quickAnimateCommand(EditorState& state)
{
    ui::FormDialog& dialog = state.forms->quickAnimate();
    if (const ui::DialogResult answer = dialog.run(); answer != ui::DialogResult::OK)
        return declined(answer);
    // The name of one of the set's animations plays it, at its own speed
    // when it has one (no name is a valid sequence).
    std::string_view text = dialog.getTexts()[0];
    uint32_t delay = anim::AnimationPlayer::kStartDelay;
    if (const files::NamedAnimation* named = animationNamed(state, text)) {
        text = named->sequence;
        delay = frameDelay(*named);
    }
    doc::SequenceSet sequences;
    if (doc::parseQuickAnimate(text, state.document->sprites(), sequences) != files::ParseResult::Accepted)
        return declined(tellOk(state, "Bad sequence"));
    const Outcome outcome = play(state, sequences, anim::AnimationPlayer::Mode::Quick, kQuickPanel,
                                 std::vector<HelpLine>(std::begin(kSpeedLines), std::end(kSpeedLines)), delay);
    // P previews what was played, at the speed the user left it.
    quickAnimatePlayed(state, PlayedSequence { std::string(text), delay });
    return outcome;
}

Outcome fullAnimateCommand(EditorState& state)
{
    ui::FormDialog& dialog = state.forms->fullAnimate();
    if (const ui::DialogResult answer = dialog.run(); answer != ui::DialogResult::OK)
        return declined(answer);
    const std::vector<const char*> texts = dialog.getTexts();
    std::array<std::string_view, doc::SequenceSet::kFullCount> fields {};
    for (std::size_t i = 0; i < fields.size() && i < texts.size(); ++i)
        fields[i] = texts[i];
    doc::SequenceSet sequences;
    if (doc::parseFullAnimate(fields, state.document->sprites(), sequences) != files::ParseResult::Accepted)
        return declined(tellOk(state, "Bad sequence"));
    // Each line only for keys that have a list to play (every list has a
    // frame once parsed, so all of them show).
    using doc::SequenceSet;
    auto has = [&](int16_t d) { return sequences.sequenceLength(d) != 0; };
    std::vector<HelpLine> lines { { "Arrows move", 105 } };
    if (has(SequenceSet::Stop))
        lines.push_back({ "Space stops", 115 });
    if (has(SequenceSet::Left) || has(SequenceSet::Right))
        lines.push_back({ "x/X decreases/increases X step", 125 });
    if (has(SequenceSet::Up) || has(SequenceSet::Down))
        lines.push_back({ "y/Y decreases/increases Y step", 135 });
    lines.insert(lines.end(), std::begin(kSpeedLines), std::end(kSpeedLines));
    uint32_t delay = anim::AnimationPlayer::kStartDelay;
    return play(state, sequences, anim::AnimationPlayer::Mode::Full, kFullPanel, lines, delay);
}

}  // namespace bp::shell
