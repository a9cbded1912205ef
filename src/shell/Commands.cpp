/*
 * Runs a single command and reports it to the observer, if one is set, before and after. The menu
 * table is asked first; commands without an entry there are matched by hand, and one matched by
 * neither ends as Done.
 */
#include "shell/Commands.h"

#include "shell/AnimationsDialog.h"
#include "shell/ColourCycling.h"
#include "shell/CommandObserver.h"
#include "shell/CyclesDialog.h"
#include "shell/HelpScreen.h"
#include "shell/MenuEntries.h"
#include "shell/Preview.h"

namespace bp::shell {

Outcome carryOutCommand(EditorState& state, Command command)
{
    CommandObserver* observer = commandObserver();
    if (observer != nullptr)
        observer->commandBegins(command, state);
    Outcome outcome = Outcome::Done;
    if (const MenuEntry* entry = entryOf(command))
        outcome = entry->run(state);
    else if (command == Command::Help)  // the commands only a key gives
        outcome = helpCommand(state);
    else if (command == Command::Animations)
        outcome = animationsCommand(state);
    else if (command == Command::CycleColours)
        outcome = cycleColoursCommand(state);
    else if (command == Command::Cycles)
        outcome = cyclesCommand(state);
    else if (command == Command::Preview)
        outcome = previewCommand(state);
    // Uses the pointer fetched at the start, so both reports go to the same observer, which must
    // outlive the command.
    if (observer != nullptr)
        observer->commandEnded(command, outcome, state);
    return outcome;
}

}  // namespace bp::shell
