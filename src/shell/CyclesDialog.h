#pragma once

#include "shell/Command.h"

namespace bp::shell {

struct EditorState;

// Shift+K: the set's colour cycle ranges in a form of eight rows (first and
// last entry, steps a second with up to three decimals, the way: forward,
// reverse or pingpong, blank for forward, and on: yes or no, blank for yes).
// OK keeps the filled rows once each is right ("Bad cycle entries", "Bad
// cycle speed", "Bad cycle way", "Bad cycle on", or "Cycle range on interface
// colours" for a range that is on over an entry the interface is drawn with);
// otherwise the form comes back as typed. A blank row removes its range.
// Changed ranges are one step of the history, which undo and redo take back
// and bring again and the journal keeps; Save keeps them in the settings
// file beside the sheet; cycling on the screen follows them at once. Done when
// they were taken, Withdrawn for Cancel, Closed when a close request ended
// the form or a message.
Outcome cyclesCommand(EditorState& state);

}  // namespace bp::shell
