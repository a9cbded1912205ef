/*
 * Loads the set's named animations into the rows of a form and, on acceptance, writes them back to
 * the editor state as one whole list. takeRows turns the typed rows into a fresh list and stops at
 * the first row it refuses, so the state is untouched until every row has passed. Rows are matched
 * with the old list by position, which lets fullText bring back text that a field was too short to
 * show. A changed list then marks the document unsaved and is journalled.
 */
#include "shell/AnimationsDialog.h"

#include <array>
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/Document.h"
#include "doc/SequenceParsing.h"
#include "doc/SequenceSet.h"
#include "files/SheetSettings.h"
#include "platform/FileNames.h"
#include "shell/EditorState.h"
#include "shell/RowForm.h"
#include "shell/SheetSettingsFile.h"
#include "ui/Colours.h"
#include "ui/EntryField.h"
#include "ui/FormDialog.h"

namespace bp::shell {

namespace {

// The state's list may be longer than this; the entries beyond are neither shown nor checked here,
// only carried over.
constexpr std::size_t kRows = 8;

// The last number of each column is its maxLength; takeRows compares shown text with stored text
// at that same length.
constexpr std::array<FormColumn, 3> kColumns = { {
    { "Name", 12, 10 },
    { "Sequence", 104, 19 },
    { "ms", 268, 5 },
} };

// The field's text, or the whole of `kept` when the field shows it cut to
// its length (a name or sequence from the file longer than the field).
std::string fullText(std::string_view shown, const std::string& kept, int16_t maxLength)
{
    // With a length of 10, a stored "WalkingLeft1" shows as "WalkingLef"; left untouched it
    // matches and comes back whole, while any edit makes the typed text count instead.
    if (!kept.empty() && shown == std::string_view(kept).substr(0, static_cast<std::size_t>(maxLength)))
        return kept;
    return std::string(trimmedField(shown));
}

// The animations the form holds, or the message for the first row that is
// not right.
struct Taken {
    // Holds just the rows before the bad one when `fault` is set, so check `fault` first.
    std::vector<files::NamedAnimation> animations {};
    // Views string literals, so it stays valid after takeRows returns.
    std::string_view fault {};
};

Taken takeRows(const RowForm& form, const EditorState& state)
{
    Taken taken;
    for (std::size_t row = 0; row < kRows; ++row) {
        const files::NamedAnimation* before = row < state.animations.size() ? &state.animations[row] : nullptr;
        files::NamedAnimation animation;
        animation.name = fullText(form.text(row, 0), before ? before->name : std::string(), kColumns[0].maxLength);
        animation.sequence =
            fullText(form.text(row, 1), before ? before->sequence : std::string(), kColumns[1].maxLength);
        const std::string_view speed = trimmedField(form.text(row, 2));
        if (animation.name.empty() && animation.sequence.empty() && speed.empty())
            continue;
        // Compared with the rows above, so of two equal names the lower row is the one refused.
        bool named = files::validAnimationName(animation.name);
        for (const files::NamedAnimation& other : taken.animations)
            named = named && !platform::sameNameIgnoringCase(other.name, animation.name);
        if (!named) {
            taken.fault = "Bad animation name";
            return taken;
        }
        // The parsed result is dropped; parsing serves as the check against the document's present
        // sprites, and the length test comes first so an overlong text is not parsed.
        doc::SequenceSet parsed;
        if (animation.sequence.size() > files::SheetSettings::kMaxSequenceLength
            || doc::parseQuickAnimate(animation.sequence, state.document->sprites(), parsed)
                   != files::ParseResult::Accepted) {
            taken.fault = "Bad sequence";
            return taken;
        }
        // A blank speed leaves `milliseconds` at its initial value. The number must use up the
        // whole field: "12a" stops at the "a" and is refused, as is a value too large for the
        // type.
        if (!speed.empty()) {
            const auto [end, error] = std::from_chars(speed.data(), speed.data() + speed.size(), animation.milliseconds);
            if (error != std::errc {} || end != speed.data() + speed.size() || animation.milliseconds < 0
                || animation.milliseconds > files::SheetSettings::kMaxMilliseconds) {
                taken.fault = "Bad speed";
                return taken;
            }
        }
        taken.animations.push_back(std::move(animation));
    }
    return taken;
}

}  // namespace

Outcome animationsCommand(EditorState& state)
{
    RowForm form(state, "Animations", kColumns, kRows);
    for (std::size_t row = 0; row < kRows && row < state.animations.size(); ++row) {
        const files::NamedAnimation& animation = state.animations[row];
        form.setText(row, 0, animation.name);
        form.setText(row, 1, animation.sequence);
        form.setText(row, 2, animation.milliseconds > 0 ? std::to_string(animation.milliseconds) : std::string());
    }
    return runRowForm(state, form, [&]() -> std::optional<std::string> {
        Taken taken = takeRows(form, state);
        if (!taken.fault.empty())
            return std::string(taken.fault);
        // Those past the form's rows (from a file) stay after them.
        for (std::size_t i = kRows; i < state.animations.size(); ++i)
            taken.animations.push_back(state.animations[i]);
        // An unchanged list returns here, before the document is marked unsaved.
        if (taken.animations == state.animations)
            return std::nullopt;
        state.animations = std::move(taken.animations);
        // Unsaved work now, which no undo takes back: the set asks to be
        // saved, and the journal keeps them meanwhile.
        state.document->history().markUnsaved();
        journalSettings(state);
        return std::nullopt;
    });
}

}  // namespace bp::shell
