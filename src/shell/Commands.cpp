#include "shell/Commands.h"

#include "shell/CommandObserver.h"
#include "shell/MenuEntries.h"

namespace bp::shell {

Outcome carryOutCommand(EditorState& state, Command command)
{
    CommandObserver* observer = commandObserver();
    if (observer != nullptr)
        observer->commandBegins(command, state);
    const MenuEntry* entry = entryOf(command);
    const Outcome outcome = entry != nullptr ? entry->run(state) : Outcome::Done;
    if (observer != nullptr)
        observer->commandEnded(command, outcome, state);
    return outcome;
}

}  // namespace bp::shell
