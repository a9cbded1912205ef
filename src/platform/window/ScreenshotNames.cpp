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
        ++m_last;
        char name[32];
        std::snprintf(name, sizeof name, "bitpaint-%04d.png", m_last);
        std::filesystem::path candidate = m_folder / name;
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error)))
            return candidate;
    }
    return {};
}

}  // namespace bp::platform
