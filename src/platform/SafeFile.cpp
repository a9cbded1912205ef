#include "platform/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cerrno>
#include <csignal>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/ProcessNames.h"

namespace bp::platform {

namespace {

constexpr int kNameAttempts = 100;
constexpr int kMostLinks = 40;  // as many as opening a name follows
constexpr const char* kOwnDescriptors = "/proc/self/fd";

// The file a name denotes: links are followed to the file they point to (which
// need not exist yet), as opening the name for writing would, so that the new
// file takes that file's place and the links stay. A chain of links that does
// not end gives an empty path.
std::filesystem::path followLinks(std::filesystem::path path)
{
    std::error_code error;
    for (int hops = 0; std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)); ++hops) {
        std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error || hops == kMostLinks)
            return {};
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// What follows the prefix at its longest: a process id of up to ten digits,
// '.', a number below 1,000,000 and ".tmp".
constexpr std::size_t kLongestSuffix = 10 + 1 + 6 + 4;

// How the temporary names of the target `name` begin. The name is cut (at
// the start of a UTF-8 character) where a whole temporary name would be
// longer than a folder takes. Targets that share the kept part share the
// prefix; removing leftovers asks only that their owners have ended, so it
// stays right for all of them.
std::string prefixOf(const std::string& name)
{
    const std::size_t room = NAME_MAX - kLongestSuffix - hostTag().size() - 3;
    std::size_t kept = std::min(name.size(), room);
    while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0U) == 0x80U)
        --kept;
    return "." + name.substr(0, kept) + "." + hostTag() + ".";
}

std::string temporaryName(const std::string& name, std::random_device& random)
{
    return prefixOf(name) + std::to_string(processId()) + "." + std::to_string(random() % 1000000U) + ".tmp";
}

// Removes the temporary files of the target that a killed program left: a
// plain file of this user with a name of exactly our form, made on this host
// by a process that no longer exists. A process that exists (even one of
// another user, or one that took the id over) may be writing it, so its
// files stay; so do files of other hosts, whose processes cannot be asked.
void removeLeftovers(int folder, const std::string& name)
{
    const std::string prefix = prefixOf(name);
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* entries = ::fdopendir(listing);
    if (entries == nullptr) {
        ::close(listing);
        return;
    }
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(entries)) {
        const pid_t owner = ownerOf(entry->d_name, prefix, ".tmp");
        if (owner == 0)
            continue;
        struct stat status {};
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)
            || status.st_uid != ::geteuid())
            continue;
        if (processGone(owner))
            leftovers.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    for (const std::string& leftover : leftovers)
        ::unlinkat(folder, leftover.c_str(), 0);
}

// Creates a fresh named file in the folder. Returns -1 when no file could be
// created.
int createNamed(int folder, const std::string& name, std::string& temporary)
{
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = temporaryName(name, random);
        int fd = ::openat(folder, candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Creates a file without a name in the folder; -1 where the file system (or
// the kernel) has none, or where it could not be named later: naming it goes
// through /proc/self/fd unless the process may link by descriptor.
int createUnnamed(int folder)
{
    if (::access(kOwnDescriptors, X_OK) != 0)
        return -1;
    return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Gives the unnamed file a fresh name in the folder; the name, or an empty
// one when linking failed.
std::string nameUnnamed(int fd, int folder, const std::string& name)
{
    std::random_device random;
    const std::string byDescriptor = std::string(kOwnDescriptors) + "/" + std::to_string(fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = temporaryName(name, random);
        int linked = ::linkat(fd, "", folder, candidate.c_str(), AT_EMPTY_PATH);
        if (linked != 0 && (errno == ENOENT || errno == EPERM))
            linked = ::linkat(AT_FDCWD, byDescriptor.c_str(), folder, candidate.c_str(), AT_SYMLINK_FOLLOW);
        if (linked == 0)
            return candidate;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// Opens a folder for the steps of a save: for reading where that is allowed
// (to list leftovers and to make the rename durable), else for its names alone.
int openFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 ? fd : ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// One name without a folder part, as the folder form takes it.
bool plainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

namespace {

SafeFile::CommitListener g_commitListener = nullptr;

}  // namespace

void SafeFile::setCommitListener(CommitListener listener) { g_commitListener = listener; }

std::string SafeFile::temporaryPrefix(const std::filesystem::path& target)
{
    return prefixOf(target.filename().string());
}

std::filesystem::path SafeFile::replacedFile(const std::filesystem::path& target)
{
    return followLinks(target);
}

SafeFile::SafeFile(const std::filesystem::path& target, Temporary kind)
{
    const std::filesystem::path file = followLinks(target);
    if (file.empty() || !file.has_filename())
        return;
    m_folder = openFolder(file.has_parent_path() ? file.parent_path() : ".");
    m_name = file.filename().string();
    open(kind);
}

SafeFile::SafeFile(int folder, const std::string& name, Temporary kind)
{
    if (!plainName(name))
        return;
    m_folder = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    m_name = name;
    open(kind);
}

void SafeFile::open(Temporary kind)
{
    if (m_folder < 0)
        return;
    // An existing file that could not be opened for writing may not be
    // replaced either; only plain files are replaced, never a folder, a
    // device or a pipe. The path form has followed the links already, so a
    // link here is one that came meanwhile or, in the folder form, one that
    // is not to be followed.
    struct stat existing {};
    const bool exists = ::fstatat(m_folder, m_name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || ::faccessat(m_folder, m_name.c_str(), W_OK, 0) != 0))
        return;
    removeLeftovers(m_folder, m_name);
    if (kind == Temporary::Unnamed)
        m_fd = createUnnamed(m_folder);
    if (m_fd < 0)
        m_fd = createNamed(m_folder, m_name, m_temporary);
    if (m_fd >= 0 && exists)
        ::fchmod(m_fd, existing.st_mode & 07777);
}

SafeFile::~SafeFile()
{
    discard();
    if (m_folder >= 0)
        ::close(m_folder);
}

bool SafeFile::write(const void* bytes, std::size_t count)
{
    if (m_fd < 0 || m_failed)
        return false;
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        ssize_t written = ::write(m_fd, next, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_failed = true;
            return false;
        }
        next += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

bool SafeFile::commit()
{
    if (m_fd < 0 || m_failed) {
        discard();
        return false;
    }
    bool ok = ::fsync(m_fd) == 0;
    // An unnamed file is named only now, when it is complete; a program
    // killed between the link and the rename leaves a file the next save of
    // the target removes.
    if (ok && m_temporary.empty()) {
        m_temporary = nameUnnamed(m_fd, m_folder, m_name);
        ok = !m_temporary.empty();
    }
    ok = (::close(m_fd) == 0) && ok;
    m_fd = -1;
    if (ok)
        ok = ::renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) == 0;
    if (!ok) {
        if (!m_temporary.empty())
            ::unlinkat(m_folder, m_temporary.c_str(), 0);
        m_temporary.clear();
        return false;
    }
    m_temporary.clear();
    // Makes the rename itself durable (the contents were synced before it);
    // a folder opened for its names alone cannot be synced.
    ::fsync(m_folder);
    if (g_commitListener != nullptr)
        g_commitListener(m_name);
    return true;
}

void SafeFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlinkat(m_folder, m_temporary.c_str(), 0);
        m_temporary.clear();
    }
    m_failed = true;
}

}  // namespace bp::platform
