#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace bp::platform {

// Files named after the host and the process that made them, so that a later
// program can tell the leftovers of a killed one from the files of one still
// running: "<prefix><pid>.<n><suffix>", with the prefix holding the host's
// name where the file's kind needs it and n a number against clashes.

// This host's name as it goes into such names: letters, digits, '-' and '_'
// only (no dot, which separates the parts of a name), 32 at most.
const std::string& hostTag();

// Where the system's process ids do not tell the programs apart (every tab
// of a browser has the same), the machine gives each program an id of its
// own for these names, and says whether the program of an id has ended;
// processId() and processGone() answer with them from then on. Set before
// any such name is made.
using ProcessGoneTest = bool (*)(pid_t pid);
void setProcessIdentity(pid_t id, ProcessGoneTest gone);

// This program's id in the names: the process id unless the machine gave one.
pid_t processId();

// "<processId()>.<n>" with a fresh random n below 1,000,000.
std::string processTag();

// The process id a name carries after `prefix` and before `suffix`, when the
// name has exactly the form above; 0 otherwise.
pid_t ownerOf(std::string_view name, std::string_view prefix, std::string_view suffix);

// Whether the file at `path` is a leftover that may be taken away: a plain
// file (not a link) of this user whose owner, a process of this host, no
// longer exists. A process that exists (even one of another user, or one
// that took the id over) may be writing it.
bool leftByGoneProcess(const std::filesystem::path& path, pid_t owner);

// No process (or program, where the machine gave the ids) of this id exists
// on this host.
bool processGone(pid_t pid);

// A plain file (not a link) of this user.
bool ownPlainFile(const std::filesystem::path& path);

}  // namespace bp::platform
