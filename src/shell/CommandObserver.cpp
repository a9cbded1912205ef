/*
 * Keeps one plain pointer; setting another replaces it, and nothing here deletes the observer.
 */
#include "shell/CommandObserver.h"

namespace bp::shell {

namespace {

CommandObserver* g_observer = nullptr;

}  // namespace

void setCommandObserver(CommandObserver* observer) { g_observer = observer; }

CommandObserver* commandObserver() { return g_observer; }

}  // namespace bp::shell
