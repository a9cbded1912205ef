#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bp::platform {

// True for a typed name that names no file: empty, or blanks only.
bool namesNothing(std::string_view typed);

// File names as the user types them, looked up the way the old file system
// did: an existing file in the folder is found whatever the case of the name
// typed; a name that matches nothing is used as typed (a new file). A name
// that names nothing gives an empty path.
std::filesystem::path resolveFileName(std::string_view typed,
                                      const std::filesystem::path& folder = ".");

// True when two names denote the same file ignoring ASCII case.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace bp::platform
