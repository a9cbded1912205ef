#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace bp::platform {

namespace {

constexpr int kNameAttempts = 100;
constexpr int kMostLinks = 40;  // as many as opening a name follows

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

// Creates a fresh file beside the target; the name starts with a dot and the
// target's own name so that a left-over file (after a power cut) is easy to
// recognise. Returns -1 when no file could be created.
int createTemporary(const std::filesystem::path& target, std::filesystem::path& temporary)
{
    std::random_device random;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::filesystem::path candidate =
            folder / ("." + target.filename().string() + "." + std::to_string(random() % 1000000U) + ".tmp");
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

// Makes the rename itself durable (the contents were synced before it).
void syncFolder(const std::filesystem::path& target)
{
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

SafeFile::SafeFile(const std::filesystem::path& target)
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
    m_fd = createTemporary(m_target, m_temporary);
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
    ok = (::close(m_fd) == 0) && ok;
    m_fd = -1;
    if (ok)
        ok = ::rename(m_temporary.c_str(), m_target.c_str()) == 0;
    if (!ok) {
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
