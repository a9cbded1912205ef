#pragma once

#include <memory>
#include <string_view>

#include "shell/Command.h"

namespace bp::doc {
class Document;
}

namespace bp::shell {

struct EditorState;

// Open: asks for a sheet file and the sprite size and count (prefilled with
// the current ones), reads the file and cuts the sprites from it. New: asks
// for size and count and starts from a blank sheet with the default palette.
// Both build the whole new document before they let go of the current one, so
// a failure (reported with a message) leaves the editor as it was; on success
// the sheet, the sprites and the picker, pixel editor and sprite list are
// replaced and the main screen is redrawn with the new palette. Done when the
// document was replaced. Both first offer to save a set with unsaved changes
// (saveChangesFirst) and go no further unless it lets them.
Outcome openCommand(EditorState& state);
// What Open does once its dialog has been answered with these four texts
// (also the way a sheet named on the command line is opened).
Outcome openFromFields(EditorState& state, std::string_view nameText, std::string_view widthText,
                       std::string_view heightText, std::string_view countText);
Outcome newCommand(EditorState& state);

// Builds the widgets over `document` and puts it in place of the current one,
// as Open does, its journal begun afresh (`changed` when the set is not as
// its file has it). False, with the current document kept, when memory ran
// out.
bool takeDocument(EditorState& state, std::unique_ptr<doc::Document> document, bool changed);

}  // namespace bp::shell
