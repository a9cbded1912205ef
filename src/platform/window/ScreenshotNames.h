#pragma once

#include <filesystem>
#include <string>

namespace bp::platform {

// Numbered names for screenshots in a folder: bitpaint-0001.png, then the
// next number that no file has, so no screenshot replaces another file.
class ScreenshotNames {
public:
    explicit ScreenshotNames(std::filesystem::path folder);
    // The next free name; empty when all 9999 are taken.
    std::filesystem::path next();
    // The folder as the line that reports a screenshot names it: absolute,
    // with the home folder (`home`, when set) written as ~.
    static std::string folderForPeople(const std::filesystem::path& folder, const char* home);

private:
    std::filesystem::path m_folder {};
    int m_last { 0 };
};

}  // namespace bp::platform
