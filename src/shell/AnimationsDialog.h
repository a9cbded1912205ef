#pragma once

#include "shell/Command.h"

namespace bp::shell {

struct EditorState;

// The set's named animations in a form of eight rows (name, sequence as for
// Quick Animate, milliseconds a frame, blank for the player's own speed).
// OK keeps the rows filled in, in order, once each is right; a row that is
// not is told ("Bad animation name", "Bad sequence", "Bad speed") and the
// form comes back as it was typed. A row left blank removes its animation.
// Changed animations leave the set unsaved (the title's "*", "Save File?"
// before Open, New and Exit) until Save keeps them in the settings file
// beside the sheet. Done when they were
// taken, Withdrawn for Cancel, Closed when a close request ended the form or
// a message.
Outcome animationsCommand(EditorState& state);

}  // namespace bp::shell
