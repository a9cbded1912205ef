/*
 * Picks unused screenshot names by counting upwards, and shortens a folder's path for messages.
 * Only the naming keeps state: the last number tried.
 */
#include "platform/window/ScreenshotNames.h"

#include <cstdio>
#include <system_error>
#include <utility>

namespace bp::platform {

ScreenshotNames::ScreenshotNames(std::filesystem::path folder)
    : m_folder(std::move(folder))
{
}

std::filesystem::path ScreenshotNames::next()
{
    while (m_last < 9999) {
        // The count moves on even if the caller never writes the file, so one object does not
        // offer a name twice.
        ++m_last;
        char name[32];
        std::snprintf(name, sizeof name, "bitpaint-%04d.png", m_last);
        std::filesystem::path candidate = m_folder / name;
        std::error_code error;
        // symlink_status does not follow links, so a link whose target is gone still counts as a
        // taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error)))
            return candidate;
    }
    return {};
}

std::string ScreenshotNames::folderForPeople(const std::filesystem::path& folder, const char* home)
{
    // Normal form without a trailing separator: "/home/u/./x/" is "/home/u/x".
    auto tidy = [](const std::filesystem::path& path) {
        std::filesystem::path normal = path.lexically_normal();
        // The root "/" has no relative part and stays as it is.
        if (!normal.has_filename() && normal.has_relative_path())
            normal = normal.parent_path();
        return normal;
    };
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    const std::filesystem::path shown = tidy(error ? folder : absolute);
    if (home != nullptr && *home == '/') {
        const std::filesystem::path base = tidy(home);
        const std::filesystem::path inside = shown.lexically_relative(base);
        // With home "/home/u", "/home/u/x" becomes "~/x", while "/home/user" gives "../user" and
        // stays absolute. A home of "/" is not shortened.
        if (base.has_relative_path() && !inside.empty() && *inside.begin() != "..")
            return inside == "." ? std::string("~") : (std::filesystem::path("~") / inside).string();
    }
    return shown.string();
}

}  // namespace bp::platform
