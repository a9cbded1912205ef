/*
 * Keeps a journal file on disk for the running program and finds those that ended programs left
 * behind. JournalFolder names journals by host and process, lists or sets aside leftovers and
 * clears stale temporaries; HeldJournal locks one leftover and reads it. JournalFile writes the
 * program's own: begin() must succeed before append(), replaceFrom() or sync() can, and a failed
 * write or cut closes the file, so later calls return false until begin() runs again. Locks and
 * descriptors last as long as the objects that opened them, or until close().
 */
#include "platform/JournalFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "platform/ProcessNames.h"
#include "platform/SafeFile.h"

namespace bp::platform {

namespace {

constexpr int kNameAttempts = 100;
constexpr const char* kAside = ".damaged";

bool nameTaken(const std::filesystem::path& path)
{
    // lstat does not follow links, so a dangling link also counts as a taken name.
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// The folder itself, never through a link; -1 when it cannot be opened so.
int openFolder(const std::filesystem::path& folder)
{
    const std::filesystem::path path = folder.empty() ? std::filesystem::path(".") : folder;
    return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

JournalFolder::JournalFolder(std::filesystem::path folder)
    : m_folder(std::move(folder))
{
}

std::filesystem::path JournalFolder::freshName() const
{
    std::filesystem::path name;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        // The host tag comes first because leftovers() picks out this host's journals by that
        // prefix.
        name = m_folder / (hostTag() + "." + processTag() + kSuffix);
        if (!nameTaken(name))
            break;
    }
    return name;
}

bool JournalFolder::isOwn() const
{
    struct stat status {};
    // A link to a folder does not pass, which keeps the listing and deleting below out of folders
    // reached through one.
    return ::lstat(m_folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::vector<std::filesystem::path> JournalFolder::leftovers(const std::filesystem::path& own) const
{
    if (!isOwn())
        return {};
    struct Found {
        std::filesystem::path path;
        std::filesystem::file_time_type written;
    };
    std::vector<Found> found;
    const std::string prefix = hostTag() + ".";
    std::error_code error;
    std::filesystem::directory_iterator entries(m_folder, error);
    for (const auto end = std::filesystem::directory_iterator(); !error && entries != end; entries.increment(error)) {
        const std::filesystem::path path = entries->path();
        if (!own.empty() && path.filename() == own.filename())
            continue;
        const pid_t owner = ownerOf(path.filename().string(), prefix, kSuffix);
        // A journal that carries this program's own id is not this program's:
        // its maker had the id before and is gone.
        const bool gone = owner == processId() ? ownPlainFile(path) : leftByGoneProcess(path, owner);
        // Owner 0 stands for a name that does not have the form of a journal of this host.
        if (owner == 0 || !gone)
            continue;
        std::error_code timeError;
        const auto written = std::filesystem::last_write_time(path, timeError);
        // A file whose time cannot be read gets the earliest time and so sorts last, as the list
        // runs from newest to oldest.
        found.push_back({ path, timeError ? std::filesystem::file_time_type::min() : written });
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.written > b.written; });
    std::vector<std::filesystem::path> paths;
    for (Found& f : found)
        paths.push_back(std::move(f.path));
    return paths;
}

std::filesystem::path JournalFolder::moveAside(const std::filesystem::path& journal) const
{
    // Tries ".damaged", then ".damaged.1" up to ".damaged.99".
    for (int n = 0; n < kNameAttempts; ++n) {
        std::filesystem::path aside = journal;
        aside += kAside;
        if (n > 0)
            aside += "." + std::to_string(n);
        // A new link never replaces a file; the old name then goes. Where
        // links cannot be made, a rename to a name that is free.
        if (::link(journal.c_str(), aside.c_str()) == 0) {
            ::unlink(journal.c_str());
            return aside;
        }
        // This name is in use, so the next number is tried; other link errors fall through to the
        // rename.
        if (errno == EEXIST)
            continue;
        if (!nameTaken(aside) && ::rename(journal.c_str(), aside.c_str()) == 0)
            return aside;
        // With the journal itself gone, no other name could succeed.
        if (!nameTaken(journal))
            break;
    }
    return {};
}

void JournalFolder::removeLeftoverTemporaries() const
{
    // ".<host>.<pid>.<n>.journal.<host>.<pid>.<n>.tmp"
    if (!isOwn())
        return;
    const std::string host = "." + hostTag() + ".";
    std::error_code error;
    std::filesystem::directory_iterator entries(m_folder, error);
    for (const auto end = std::filesystem::directory_iterator(); !error && entries != end; entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        const std::size_t target = name.find(std::string(kSuffix) + host);
        if (!name.starts_with(host) || target == std::string::npos)
            continue;
        // The prefix runs through the second host tag, so the process judged is the one named
        // after it, not the one in the target's name.
        const std::string prefix = name.substr(0, target + std::string(kSuffix).size() + host.size());
        if (leftByGoneProcess(entries->path(), ownerOf(name, prefix, ".tmp")))
            ::unlink(entries->path().c_str());
    }
}

// rmdir refuses a folder that still has entries, so it can be called without looking first.
void JournalFolder::removeIfEmpty() const { ::rmdir(m_folder.c_str()); }

HeldJournal::HeldJournal(const std::filesystem::path& journal)
{
    const int fd = ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    // Does not wait: if another open of the file holds the lock, as a running program does for its
    // own journal, this object gets no descriptor and reads nothing.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    m_fd = fd;
}

HeldJournal::~HeldJournal()
{
    // Closing the descriptor also gives up the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

uint64_t HeldJournal::size() const
{
    struct stat status {};
    return m_fd >= 0 && ::fstat(m_fd, &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
}

std::size_t HeldJournal::readSome(std::span<uint8_t> into)
{
    std::size_t got = 0;
    // A single read may return less than asked, so it repeats until the span is full, the file
    // ends or a read fails. Bytes read before a failure are still returned, and m_failed stops
    // later calls from reading on.
    while (m_fd >= 0 && !m_failed && got < into.size()) {
        const ssize_t n = ::read(m_fd, into.data() + got, into.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            m_failed = true;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

JournalFile::JournalFile(std::filesystem::path path)
    : m_path(std::move(path))
{
}

JournalFile::~JournalFile() { close(); }

void JournalFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
}

bool JournalFile::begin(std::span<const uint8_t> bytes)
{
    close();
    std::error_code error;
    if (m_path.has_parent_path())
        std::filesystem::create_directory(m_path.parent_path(), error);
    // The result of creating the folder is not needed: it may exist already, and this open decides
    // whether it can be used.
    m_folder = openFolder(m_path.parent_path());
    if (m_folder < 0)
        return false;
    const std::string name = m_path.filename().string();
    {
        // The block ends the SafeFile before the finished file is opened again by name.
        SafeFile file(m_folder, name);
        if (!file.write(bytes.data(), bytes.size()) || !file.commit()) {
            close();
            return false;
        }
    }
    // O_APPEND makes writes land at the current end. After replaceFrom() shortens the file, a
    // plain offset would still point past the end and leave a gap of zeros.
    m_fd = ::openat(m_folder, name.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) {
        close();
        return false;
    }
    // Held while this program runs: a program that would take it for a
    // leftover (one with the same process id in another namespace of
    // processes) cannot hold it to offer it.
    (void)::flock(m_fd, LOCK_EX | LOCK_NB);
    m_size = bytes.size();
    return true;
}

bool JournalFile::append(std::span<const uint8_t> bytes)
{
    if (m_fd < 0)
        return false;
    const uint8_t* next = bytes.data();
    std::size_t count = bytes.size();
    // A write may take only part of the bytes; the rest follows in the next round.
    while (count > 0) {
        const ssize_t written = ::write(m_fd, next, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A part of the record would read as a record cut by a crash, and
            // whatever came after it would be lost behind it.
            (void)!::ftruncate(m_fd, static_cast<off_t>(m_size));
            close();
            return false;
        }
        next += written;
        count -= static_cast<std::size_t>(written);
    }
    // Raised only once the whole record is written, so m_size is always the length a failed append
    // cuts back to.
    m_size += bytes.size();
    return true;
}

bool JournalFile::replaceFrom(uint64_t size, std::span<const uint8_t> bytes)
{
    if (m_fd < 0)
        return false;
    // With m_size 100, a size of 60 and 25 new bytes, the file is cut to 60 and ends at 85. A size
    // at or past the end cuts nothing and the bytes are simply appended.
    if (size < m_size) {
        if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0) {
            close();
            return false;
        }
        // Must be set before append(), whose failure path would otherwise stretch the file back to
        // its old length.
        m_size = size;
    }
    return append(bytes);
}

// append() only hands bytes to the system; this waits until they have reached the storage device.
bool JournalFile::sync() { return m_fd >= 0 && ::fdatasync(m_fd) == 0; }

void JournalFile::remove()
{
    // Duplicated because close() drops m_folder. The file is then removed from the very folder
    // begin() opened, even if that folder has since been renamed.
    const int folder = m_folder >= 0 ? ::dup(m_folder) : openFolder(m_path.parent_path());
    close();
    if (folder < 0)
        return;
    ::unlinkat(folder, m_path.filename().c_str(), 0);
    ::close(folder);
}

}  // namespace bp::platform
