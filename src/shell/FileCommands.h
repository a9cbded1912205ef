#pragma once

namespace bp::shell {

struct EditorState;

// Save: under the current name, or through Save As when there is none or it
// is the protected title file. True when the sheet was written.
bool saveCommand(EditorState& state);
// Save As: asks for a name (confirming an overwrite) and writes the sheet
// under it. True when it was written. Cancel, a refused name or a declined
// overwrite keep the current name; after a failed write it is the typed one.
bool saveAsCommand(EditorState& state);
// Exit: asks "Save File?". Cancel, or Yes with a save that did not write,
// withdraws the exit (command 0).
void exitCommand(EditorState& state);
void openPaletteCommand(EditorState& state);
// Save Palette and Save Palette As alike.
void savePaletteCommand(EditorState& state);
// Shows the whole sheet until a key or a clean button release.
void viewCommand(EditorState& state);

}  // namespace bp::shell
