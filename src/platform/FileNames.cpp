#include "platform/FileNames.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace bp::platform {

namespace {

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool namesNothing(std::string_view typed)
{
    return typed.find_first_not_of(" \t") == std::string_view::npos;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::filesystem::path resolveFileName(std::string_view typed, const std::filesystem::path& folder)
{
    if (namesNothing(typed))
        return {};
    std::filesystem::path name(typed);
    std::filesystem::path where = folder / name.parent_path();
    std::filesystem::path asTyped = folder / name;
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(asTyped, error)) || !name.has_filename())
        return asTyped;

    // No file of exactly that name: look for one that differs only in case.
    // Of several such files the first in byte order is taken, so the choice
    // does not depend on the order the folder lists them in.
    const std::string wanted = name.filename().string();
    std::vector<std::string> matches;
    std::filesystem::directory_iterator entries(where, error);
    for (const auto end = std::filesystem::directory_iterator(); !error && entries != end;
         entries.increment(error)) {
        std::string candidate = entries->path().filename().string();
        if (sameNameIgnoringCase(candidate, wanted))
            matches.push_back(std::move(candidate));
    }
    if (matches.empty())
        return asTyped;
    return where / *std::min_element(matches.begin(), matches.end());
}

}  // namespace bp::platform
