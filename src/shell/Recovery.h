#pragma once

#include <string>
#include <string_view>

namespace bp::shell {

struct EditorState;

// The journal of the set being edited, and the recovery of the work a
// program that died left unsaved in its own.

// Once the main screen is up: offers, newest first, each journal that a
// program of this host left when it died ("Recover unsaved work?" with the
// set's file name). Yes puts that set in place of the blank one, as after
// its last whole step, and ends the offers (the others wait for the next
// start); No removes that journal and offers the next. A journal that cannot
// be read is reported and moved aside; one damaged after some whole records
// is offered as after the last of them, then moved aside and reported. A close request while a question is
// open ends the offers and leaves that journal for the next start. Then this
// program's own journal begins (without offers when `offer` is false). True
// when a close request ended a question or message, for the editor to ask
// "Save File?".
bool startJournal(EditorState& state, bool offer = true);

// Begins the journal afresh from the current document, as after Open, New or
// a save (`changed` when the set is not as its file has it).
void beginJournal(EditorState& state, bool changed);

// Between events: writes the records made since the last call, where no
// drag is painting, or the stroke so far while one goes on; the first
// failure of the run is told once no step is open. True when a close request
// ended that message.
bool writeJournal(EditorState& state);

// The program ends as it should: the journal goes.
void endJournal(EditorState& state);

// The question for a set of this file name (empty for a set never named),
// the name cut from the front to fit the message box.
std::string recoveryQuestion(std::string_view fileName);

}  // namespace bp::shell
