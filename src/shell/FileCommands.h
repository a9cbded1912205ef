#pragma once

#include <string>

#include "shell/Command.h"

namespace bp::shell {

struct EditorState;

// The files the program needs (DEFAULT.PAL, MELBAX.DAT, VORLUNE.DAT) are
// refused as names by Save, Save As and Save Palette, whatever the case.

// Save: under the current name, or through Save As when there is none or it
// is a protected file. Done when the sheet was written.
Outcome saveCommand(EditorState& state);
// Save As: asks for a name (confirming an overwrite) and writes the sheet
// under it. Done when it was written. Cancel, a refused name or a declined
// overwrite keep the current name; after a failed write it is the typed one.
Outcome saveAsCommand(EditorState& state);
// Exit: asks "Save File?". Quit for No, or for Yes once the sheet is written;
// Cancel, or Yes with a save that did not write, is Withdrawn.
Outcome exitCommand(EditorState& state);
// Before Open or New let go of the set: while it has changes since it was
// opened, made new or saved, asks "Save File?". Done when the command may go
// on: at once without changes, for No, or for Yes once the sheet is written
// as Save writes it; Cancel, or Yes with a save that did not write, is
// Withdrawn.
Outcome saveChangesFirst(EditorState& state);
Outcome openPaletteCommand(EditorState& state);
// What Open Palette does once its dialog has been answered with this name
// (also the way a palette named on the command line is loaded).
Outcome openPaletteNamed(EditorState& state, const std::string& text);
// Save Palette and Save Palette As alike.
Outcome savePaletteCommand(EditorState& state);
// Shows the whole sheet until a key or a clean button release.
Outcome viewCommand(EditorState& state);

}  // namespace bp::shell
