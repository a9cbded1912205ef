#include "shell/SheetSettingsFile.h"

#include "doc/Document.h"
#include "shell/CommandSupport.h"
#include "shell/EditorState.h"
#include "ui/Dialog.h"

namespace bp::shell {

namespace {

Outcome closedOrDone(ui::DialogResult answer)
{
    return answer == ui::DialogResult::Closed ? Outcome::Closed : Outcome::Done;
}

}  // namespace

std::optional<files::SheetSettings> settingsOf(std::string_view sheetName)
{
    files::SheetSettings settings;
    if (files::readSheetSettings(sheetName, settings) != files::SettingsRead::Ok)
        return std::nullopt;
    return settings;
}

Outcome saveSettings(EditorState& state)
{
    const doc::Document& document = *state.document;
    const files::SheetSettings settings { document.spriteWidth(), document.spriteHeight(), document.spriteCount(),
                                          state.animations };
    if (files::writeSheetSettings(document.fileName(), settings))
        return Outcome::Done;
    return closedOrDone(tellOk(state, "Can't write settings file"));
}

Outcome takeSettings(EditorState& state)
{
    state.animations.clear();
    files::SheetSettings settings;
    switch (files::readSheetSettings(state.document->fileName(), settings)) {
    case files::SettingsRead::Ok: state.animations = std::move(settings.animations); return Outcome::Done;
    case files::SettingsRead::Missing: return Outcome::Done;
    case files::SettingsRead::Damaged: return closedOrDone(tellOk(state, "Bad settings file - ignored"));
    case files::SettingsRead::Newer: return closedOrDone(tellOk(state, "Newer settings file - ignored"));
    }
    return Outcome::Done;
}

}  // namespace bp::shell
