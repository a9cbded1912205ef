#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cerrno>
#include <csignal>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

namespace bp::platform {

namespace {

constexpr int kNameAttempts = 100;
constexpr int kMostLinks = 40;  // as many as opening a name follows
constexpr std::size_t kHostTagLength = 32;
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

// This host's name as it goes into temporary names: letters, digits, '-'
// and '_' only (no dot, which separates the parts of the name), 32 at most.
const std::string& hostTag()
{
    static const std::string tag = [] {
        std::array<char, 256> name {};
        std::string out;
        if (::gethostname(name.data(), name.size() - 1) == 0) {
            for (const char* c = name.data(); *c != '\0' && out.size() < kHostTagLength; ++c) {
                const bool plain = std::isalnum(static_cast<unsigned char>(*c)) != 0 || *c == '-' || *c == '_';
                out.push_back(plain ? *c : '_');
            }
        }
        return out.empty() ? std::string("host") : out;
    }();
    return tag;
}

std::filesystem::path folderOf(const std::filesystem::path& target)
{
    return target.has_parent_path() ? target.parent_path() : ".";
}

std::filesystem::path temporaryName(const std::filesystem::path& target, std::random_device& random)
{
    return folderOf(target)
        / (SafeFile::temporaryPrefix(target) + std::to_string(::getpid()) + "." + std::to_string(random() % 1000000U) + ".tmp");
}

// The process id a temporary name of the target carries after the prefix,
// when the name has exactly the form this class gives it; 0 otherwise.
pid_t ownerOf(std::string_view name, std::string_view prefix)
{
    constexpr std::string_view kSuffix = ".tmp";
    if (!name.starts_with(prefix) || !name.ends_with(kSuffix))
        return 0;
    name.remove_prefix(prefix.size());
    name.remove_suffix(kSuffix.size());
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos)
        return 0;
    const std::string_view pid = name.substr(0, dot);
    const std::string_view number = name.substr(dot + 1);
    auto digits = [](std::string_view text) {
        return !text.empty() && text.size() <= 10
            && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(pid) || !digits(number))
        return 0;
    uint64_t value = 0;
    std::from_chars(pid.data(), pid.data() + pid.size(), value);
    if (value == 0 || value > static_cast<uint64_t>(std::numeric_limits<pid_t>::max()))
        return 0;
    return static_cast<pid_t>(value);
}

// Removes the temporary files of the target that a killed program left: a
// plain file of this user with a name of exactly our form, made on this host
// by a process that no longer exists. A process that exists (even one of
// another user, or one that took the id over) may be writing it, so its
// files stay; so do files of other hosts, whose processes cannot be asked.
void removeLeftovers(const std::filesystem::path& target)
{
    const std::string prefix = SafeFile::temporaryPrefix(target);
    const std::filesystem::path folder = folderOf(target);
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (const auto end = std::filesystem::directory_iterator(); !error && entries != end; entries.increment(error)) {
        const std::filesystem::path path = entries->path();
        const pid_t owner = ownerOf(path.filename().string(), prefix);
        if (owner == 0)
            continue;
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
            continue;
        if (::kill(owner, 0) != 0 && errno == ESRCH)
            ::unlink(path.c_str());
    }
}

// Creates a fresh named file beside the target. Returns -1 when no file could
// be created.
int createNamed(const std::filesystem::path& target, std::filesystem::path& temporary)
{
    std::random_device random;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::filesystem::path candidate = temporaryName(target, random);
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Creates a file without a name in the target's folder; -1 where the file
// system (or the kernel) has none, or where it could not be named later:
// naming it goes through /proc/self/fd unless the process may link by
// descriptor.
int createUnnamed(const std::filesystem::path& target)
{
    if (::access(kOwnDescriptors, X_OK) != 0)
        return -1;
    return ::open(folderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Gives the unnamed file a fresh name beside the target; the name, or an
// empty path when linking failed.
std::filesystem::path nameUnnamed(int fd, const std::filesystem::path& target)
{
    std::random_device random;
    const std::string byDescriptor = std::string(kOwnDescriptors) + "/" + std::to_string(fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::filesystem::path candidate = temporaryName(target, random);
        int linked = ::linkat(fd, "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH);
        if (linked != 0 && (errno == ENOENT || errno == EPERM))
            linked = ::linkat(AT_FDCWD, byDescriptor.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);
        if (linked == 0)
            return candidate;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// Makes the rename itself durable (the contents were synced before it).
void syncFolder(const std::filesystem::path& target)
{
    int fd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::string SafeFile::temporaryPrefix(const std::filesystem::path& target)
{
    return "." + target.filename().string() + "." + hostTag() + ".";
}

SafeFile::SafeFile(const std::filesystem::path& target, Temporary kind)
    : m_target(followLinks(target))
{
    if (m_target.empty() || !m_target.has_filename())
        return;
    struct stat existing {};
    bool exists = ::stat(m_target.c_str(), &existing) == 0;
    // An existing file that could not be opened for writing may not be
    // replaced either; only plain files are replaced, never a folder, a
    // device or a pipe.
    if (exists && (!S_ISREG(existing.st_mode) || ::access(m_target.c_str(), W_OK) != 0))
        return;
    removeLeftovers(m_target);
    if (kind == Temporary::Unnamed)
        m_fd = createUnnamed(m_target);
    if (m_fd < 0)
        m_fd = createNamed(m_target, m_temporary);
    if (m_fd >= 0 && exists)
        ::fchmod(m_fd, existing.st_mode & 07777);
}

SafeFile::~SafeFile()
{
    discard();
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
        m_temporary = nameUnnamed(m_fd, m_target);
        ok = !m_temporary.empty();
    }
    ok = (::close(m_fd) == 0) && ok;
    m_fd = -1;
    if (ok)
        ok = ::rename(m_temporary.c_str(), m_target.c_str()) == 0;
    if (!ok) {
        if (!m_temporary.empty())
            ::unlink(m_temporary.c_str());
        m_temporary.clear();
        return false;
    }
    m_temporary.clear();
    syncFolder(m_target);
    return true;
}

void SafeFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    m_failed = true;
}

}  // namespace bp::platform
