#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "files/SheetSettings.h"
#include "shell/Command.h"

namespace bp::shell {

struct EditorState;

// The settings file kept beside each sheet (see files::SheetSettings): Save
// and Save As write it after the sheet, Open and the command line take the
// sprite size and count from it. A sheet without one opens as before.

// The settings of the sheet the user typed as `sheetName`, read without a
// word; nothing when there are none that can be used.
std::optional<files::SheetSettings> settingsOf(std::string_view sheetName);

// The settings of the set in place, as Save writes them.
files::SheetSettings currentSettings(const EditorState& state);

// After the settings changed (the named animations): they go into the
// journal, so that a crash before the next save loses nothing of them.
void journalSettings(EditorState& state);

// After the sheet was saved: writes the settings of the set in place beside
// it. A failed write leaves the file there before as it was and says so
// (the sheet is saved all the same). Done, or Closed when a close request
// ended that message.
Outcome saveSettings(EditorState& state);

// Puts `settings` in place for the set: its named animations, and the
// players' fields as they were when it was saved.
void useSettings(EditorState& state, const files::SheetSettings& settings);

// The named animation of the set in place that `text` names (blanks around
// it dropped, any case), or none.
const files::NamedAnimation* animationNamed(const EditorState& state, std::string_view text);

// The wait after each frame of `animation` in microseconds: its own speed, or
// without one the players' start speed.
uint32_t frameDelay(const files::NamedAnimation& animation);

// After a sheet was opened: takes in its settings (see useSettings),
// and tells once of a settings file that is damaged or of a later version,
// which is then ignored. Done, or Closed when a close request ended that
// message.
Outcome takeSettings(EditorState& state);

}  // namespace bp::shell
