#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bp::platform {

// File names as the user types them, looked up the way the old file system
// did: an existing file in the folder is found whatever the case of the name
// typed; a name that matches nothing is used as typed (a new file).
std::filesystem::path resolveFileName(std::string_view typed,
                                      const std::filesystem::path& folder = ".");

// True when two names denote the same file ignoring ASCII case.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace bp::platform
