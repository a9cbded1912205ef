/*
 * Carries a sheet's settings between the editor's state, the file beside the sheet and the
 * journal. Saving and journalling both take their values from currentSettings, so the two record
 * the same things. useSettings goes the other way, but applies only animations, cycle ranges and
 * player fields, not the sprite size or count. The player forms may be absent, and their fields
 * are then left out in both directions.
 */
#include "shell/SheetSettingsFile.h"

#include <array>

#include "doc/Document.h"
#include "doc/JournalWriter.h"
#include "doc/SequenceSet.h"
#include "platform/FileNames.h"
#include "shell/ColourCycling.h"
#include "shell/CommandSupport.h"
#include "shell/EditorState.h"
#include "shell/Forms.h"
#include "ui/Dialog.h"

namespace bp::shell {

namespace {

Outcome closedOrDone(ui::DialogResult answer)
{
    return answer == ui::DialogResult::Closed ? Outcome::Closed : Outcome::Done;
}

// Full Animate's fields in the settings file's order.
constexpr std::array<Forms::Field, 5> kFullFields = { Forms::LeftSequence, Forms::RightSequence, Forms::UpSequence,
                                                      Forms::DownSequence, Forms::StopSprite };

}  // namespace

// A missing, damaged or newer file all give nullopt here; takeSettings is the one that tells them
// apart.
std::optional<files::SheetSettings> settingsOf(std::string_view sheetName)
{
    files::SheetSettings settings;
    if (files::readSheetSettings(sheetName, settings) != files::SettingsRead::Ok)
        return std::nullopt;
    return settings;
}

files::SheetSettings currentSettings(const EditorState& state)
{
    const doc::Document& document = *state.document;
    // These initialisers go by position, so their order must follow the members of SheetSettings.
    // The two empty ones leave the player sequences empty when there are no forms.
    files::SheetSettings settings { document.spriteWidth(), document.spriteHeight(), document.spriteCount(),
                                    state.animations, {}, {}, document.cycles() };
    if (state.forms) {
        settings.quickSequence = state.forms->field(Forms::QuickSequence).getText();
        for (std::size_t i = 0; i < kFullFields.size(); ++i)
            settings.fullSequences[i] = state.forms->field(kFullFields[i]).getText();
    }
    return settings;
}

void journalSettings(EditorState& state)
{
    // The settings are formatted whole each time, not as a difference from the last call.
    if (state.journal)
        state.journal->settingsChanged(files::formatSheetSettings(currentSettings(state)));
}

Outcome saveSettings(EditorState& state)
{
    const doc::Document& document = *state.document;
    if (files::writeSheetSettings(document.fileName(), currentSettings(state)))
        return Outcome::Done;
    return closedOrDone(tellOk(state, "Can't write settings file"));
}

void useSettings(EditorState& state, const files::SheetSettings& settings)
{
    state.animations = settings.animations;
    state.document->cycles() = settings.cycles;
    if (!state.forms)
        return;
    state.forms->field(Forms::QuickSequence).setText(settings.quickSequence);
    // Index i means the same field here and in currentSettings because both go through
    // kFullFields; changing that order would put saved sequences into the wrong fields.
    for (std::size_t i = 0; i < kFullFields.size(); ++i)
        state.forms->field(kFullFields[i]).setText(settings.fullSequences[i]);
}

uint32_t frameDelay(const files::NamedAnimation& animation)
{
    // A speed of 25 gives 25000. The test comes before the cast because a negative value would
    // turn into a huge unsigned one.
    return animation.milliseconds > 0 ? static_cast<uint32_t>(animation.milliseconds) * 1000U : doc::kStartFrameDelay;
}

// The first match in list order wins. The pointer leads into state.animations, so it must not be
// kept across anything that changes that list, such as useSettings or takeSettings.
const files::NamedAnimation* animationNamed(const EditorState& state, std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return nullptr;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    for (const files::NamedAnimation& animation : state.animations) {
        if (platform::sameNameIgnoringCase(animation.name, text))
            return &animation;
    }
    return nullptr;
}

Outcome takeSettings(EditorState& state)
{
    // Clearing comes before the read, so a set whose file is missing or ignored starts with no
    // animations or cycle ranges instead of those of the set before it.
    state.animations.clear();
    stopCycling(state);
    state.document->cycles().clear();
    files::SheetSettings settings;
    switch (files::readSheetSettings(state.document->fileName(), settings)) {
    case files::SettingsRead::Ok: useSettings(state, settings); return Outcome::Done;
    case files::SettingsRead::Missing: return Outcome::Done;
    case files::SettingsRead::Damaged: return closedOrDone(tellOk(state, "Bad settings file - ignored"));
    case files::SettingsRead::Newer: return closedOrDone(tellOk(state, "Newer settings file - ignored"));
    }
    return Outcome::Done;
}

}  // namespace bp::shell
