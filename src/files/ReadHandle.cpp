#include "files/ReadHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/FileNames.h"

namespace bp::files {

ReadHandle::ReadHandle(std::string_view typed)
{
    if (platform::namesNothing(typed))
        return;
    // Without waiting: opening a pipe for reading would wait for a writer.
    // The name as typed is tried first; only a name that is not there is
    // looked up ignoring case.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    m_fd = ::open(std::string(typed).c_str(), flags);
    if (m_fd < 0 && errno == ENOENT) {
        const std::filesystem::path path = platform::resolveFileName(typed);
        if (path != typed)
            m_fd = ::open(path.c_str(), flags);
    }
    struct stat status {};
    if (m_fd >= 0 && (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_fd >= 0)
        m_size = status.st_size;
}

ReadHandle::~ReadHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::ptrdiff_t ReadHandle::readOnce(int fd, uint8_t* buffer, std::size_t size)
{
    for (;;) {
        ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

std::ptrdiff_t ReadHandle::readFully(int fd, uint8_t* buffer, std::size_t size)
{
    std::size_t total = 0;
    while (total < size) {
        std::ptrdiff_t got = readOnce(fd, buffer + total, size - total);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    return static_cast<std::ptrdiff_t>(total);
}

}  // namespace bp::files
