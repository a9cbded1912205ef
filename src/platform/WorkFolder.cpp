/*
 * Decides which folder the program runs in and prepares it. enter asks choose for a folder and
 * changes to it; choose prefers the current folder, then the user's folder, which fill tops up
 * from the first data folder that has the palette file. A step that fails writes one message and
 * falls back to the current folder, so a start is never stopped here by a file error. Files are
 * copied through SafeFile, so a broken copy does not appear under the final name.
 */
#include "platform/WorkFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "platform/SafeFile.h"

namespace bp::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPalette = "DEFAULT.PAL";
constexpr const char* kStayHere = "; working in the current folder\n";

// A lookup that fails, as in a folder that may not be searched, counts as not holding the file
// instead of throwing.
bool holds(const fs::path& folder, const char* name)
{
    std::error_code error;
    return fs::exists(folder / name, error);
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Copies one file; an empty result means success, otherwise it says what failed.
std::string copyFile(const fs::path& from, const fs::path& to)
{
    int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    SafeFile out(to);
    std::string failure;
    if (!out.isOpen())
        failure = std::string("cannot create the copy: ") + std::strerror(errno);
    std::array<char, 65536> buffer {};
    // The failure text also steers the loop: once it is set, reading stops and the commit below is
    // skipped, which leaves the target uncreated.
    while (failure.empty()) {
        ssize_t count = ::read(fd, buffer.data(), buffer.size());
        // A read interrupted by a signal has delivered nothing and is simply tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            failure = std::strerror(errno);
        else if (count == 0)
            break;
        else if (!out.write(buffer.data(), static_cast<std::size_t>(count)))
            failure = std::string("cannot write the copy: ") + std::strerror(errno);
    }
    ::close(fd);
    // The copy gets its name only here, so a full disk noticed at the last flush is still reported
    // as a failure.
    if (failure.empty() && !out.commit())
        failure = std::string("cannot write the copy: ") + std::strerror(errno);
    return failure;
}

}  // namespace

WorkFolder::WorkFolder(fs::path userFolder, std::vector<fs::path> dataFolders, std::vector<std::string> dataFiles)
    : m_userFolder(std::move(userFolder))
    , m_dataFolders(std::move(dataFolders))
    , m_dataFiles(std::move(dataFiles))
{
}

fs::path WorkFolder::userFolderIn(const char* home)
{
    if (home == nullptr || *home == '\0')
        return {};
    return fs::path(home) / "Bitpaint";
}

fs::path WorkFolder::installedData() const
{
    // The order of the list decides; an empty result tells choose that no folder qualified.
    for (const fs::path& folder : m_dataFolders)
        if (holds(folder, kPalette))
            return folder;
    return {};
}

fs::path WorkFolder::choose(const fs::path& current, std::ostream& messages) const
{
    if (holds(current, kPalette))
        return current;
    if (m_userFolder.empty()) {
        messages << "bitpaint: no home folder is set (HOME)" << kStayHere;
        return current;
    }
    const fs::path data = installedData();
    if (data.empty()) {
        // Without installed data files a user's folder made by hand still serves.
        if (holds(m_userFolder, kPalette))
            return m_userFolder;
        messages << "bitpaint: cannot find the installed data files (" << kPalette << ") in ";
        for (std::size_t i = 0; i < m_dataFolders.size(); ++i)
            messages << (i == 0 ? "" : " or ") << quoted(m_dataFolders[i]);
        messages << kStayHere;
        return current;
    }
    std::error_code error;
    // Gives false without an error when the folder was already there, so the message about a new
    // folder appears only when this call made it.
    const bool created = fs::create_directories(m_userFolder, error);
    if (error) {
        messages << "bitpaint: cannot create the folder " << quoted(m_userFolder) << ": " << error.message()
                 << kStayHere;
        return current;
    }
    // Runs on later starts too, not just after creation: a data file that the user deleted comes
    // back, and a copying run that broke off is continued.
    if (!fill(data, messages))
        return current;
    if (created)
        messages << "bitpaint: created the folder " << quoted(m_userFolder) << " with the data files from "
                 << quoted(data) << "\n";
    return m_userFolder;
}

// Copies every data file of `from` (each file there, or those named in
// `m_dataFiles`) that the user's folder lacks. Anything
// already there under that name (even a link that points nowhere) is the
// user's and stays as it is.
bool WorkFolder::fill(const fs::path& from, std::ostream& messages) const
{
    std::error_code error;
    std::vector<fs::path> files;
    // A failed step ends the loop through the error code, which must be checked afterwards: a
    // listing cut short would otherwise pass for a complete one.
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code unreadable;  // an entry that cannot be looked at is no data file
        const bool named =
            m_dataFiles.empty() || std::find(m_dataFiles.begin(), m_dataFiles.end(), name) != m_dataFiles.end();
        // Names with a leading dot are left out even when listed in m_dataFiles, which also passes
        // over SafeFile's temporary files. A link to a regular file counts as one and is copied as
        // a file.
        if (!name.empty() && name[0] != '.' && named && it->is_regular_file(unreadable))
            files.push_back(it->path());
    }
    if (error) {
        messages << "bitpaint: cannot read the folder " << quoted(from) << ": " << error.message() << kStayHere;
        return false;
    }
    // Directory listings come in no fixed order; sorting makes the copying order, and so the first
    // failure reported, repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const fs::path target = m_userFolder / file.filename();
        // The status of the link itself is asked for, not that of its destination. A lookup that
        // fails counts as absent, and the copy is then tried.
        if (fs::exists(fs::symlink_status(target, error)))
            continue;
        std::string failure = copyFile(file, target);
        if (!failure.empty()) {
            messages << "bitpaint: cannot copy " << quoted(file) << " to " << quoted(target) << ": " << failure
                     << kStayHere;
            return false;
        }
    }
    return true;
}

void WorkFolder::enter(std::ostream& messages) const
{
    std::error_code error;
    fs::path current = fs::current_path(error);
    // The folder's path may be unobtainable, for instance when it was deleted; the relative name
    // still lets choose look for the palette.
    if (error)
        current = ".";
    const fs::path folder = choose(current, messages);
    // choose returns the path it was given whenever the program is to stay, so equality means
    // there is nothing to change.
    if (folder == current)
        return;
    fs::current_path(folder, error);
    if (error)
        messages << "bitpaint: cannot enter the folder " << quoted(folder) << ": " << error.message() << kStayHere;
}

}  // namespace bp::platform
