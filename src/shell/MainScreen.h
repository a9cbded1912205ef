#pragma once

#include <cstdint>

#include "shell/Command.h"
#include "shell/CommandLine.h"

namespace bp::shell {

struct EditorState;

// Builds the main screen: menus, dialogs, a blank sheet with the default
// palette, the sprite set and the editing widgets; false after telling the
// user why not.
bool buildMainScreen(EditorState& state);

// Builds and draws the menu bar over the menu entries, and the editing
// widgets over the state's document, whose palette it loads into the colour
// table, on a cleared screen in the interface colours chosen for that
// palette. Throws std::bad_alloc.
void showMainScreen(EditorState& state);

// Chooses the palette entries the interface is drawn with for the document's
// palette (see ui/InterfaceColours.h); true when they changed.
bool chooseInterfaceColours(const EditorState& state);
// Fills the whole screen with the interface's background.
void clearScreen(const EditorState& state);
// Draws the main screen again as it stands (the menu bar, the palette, the
// editor and the sprite list, the current colour kept), for new interface
// colours.
void redrawMainScreen(EditorState& state);

// How the editor ended: Exit chosen and answered, or Exit's question answered
// for a request to close the program (its window, a signal).
enum class EditorEnd : uint8_t { Exited, Closed };

// On the main screen built: shows the pointer, opens what `start` names (a
// sheet and a palette, as Open and Open Palette would open them: a failure is
// told as they tell it, and the new set stays), and runs the command loop
// until Exit.
EditorEnd editUntilExit(EditorState& state, const StartOptions& start = {});

// Polls and dispatches, carrying out each command chosen (`first` before the
// first poll), until one ends with Quit. The loop alone answers close
// requests: one polled, or one that ended a command (Outcome::Closed), is
// answered with Exit's "Save File?".
EditorEnd commandLoop(EditorState& state, Command first = Command::None);

// One step of that loop before its command is carried out: polls once and
// routes the event. A close request is Command::CloseRequest, with any open
// menu closed. Returns the command chosen, Command::None for none.
Command pollCommand(EditorState& state);

}  // namespace bp::shell
