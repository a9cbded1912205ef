#pragma once

#include "shell/Command.h"

namespace bp::shell {

struct EditorState;

// Watches the commands the editor carries out: told when the command loop
// begins and ends (the editor stays as given until then), just before each
// command begins and just after it ended. Whoever watches only looks; the
// program runs the same with or without a watcher.
class CommandObserver {
public:
    virtual ~CommandObserver() = default;
    virtual void loopBegins(const EditorState& state) = 0;
    virtual void loopEnded() = 0;
    virtual void commandBegins(Command command, const EditorState& state) = 0;
    virtual void commandEnded(Command command, Outcome outcome, const EditorState& state) = 0;
    // A journal left by a program that died was offered at the start and
    // answered: recovered (the state's document is the recovered set) or not.
    virtual void recoveryOffered(bool recovered, const EditorState& state)
    {
        (void)recovered;
        (void)state;
    }

protected:
    CommandObserver() = default;
    CommandObserver(const CommandObserver&) = default;
    CommandObserver& operator=(const CommandObserver&) = default;
};

// The one watcher of every command carried out, or null (the default).
void setCommandObserver(CommandObserver* observer);
CommandObserver* commandObserver();

}  // namespace bp::shell
