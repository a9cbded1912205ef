#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bp::files {

// An existing plain file opened for reading by the name the user typed (any
// case matches), closed when the handle goes. Anything else under that name
// (a folder, a device, a pipe) counts as a file that cannot be opened.
class ReadHandle {
public:
    explicit ReadHandle(std::string_view typed);
    ~ReadHandle();
    ReadHandle(const ReadHandle&) = delete;
    ReadHandle& operator=(const ReadHandle&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    // The file's size when it was opened.
    off_t size() const { return m_size; }

    // One read call, repeated only when a signal interrupted it: the count
    // read, 0 at the end of the file, negative on a read error.
    static std::ptrdiff_t readOnce(int fd, uint8_t* buffer, std::size_t size);
    // Reads until `size` bytes, the end of the file or an error: the count
    // read, or -1 on a read error.
    static std::ptrdiff_t readFully(int fd, uint8_t* buffer, std::size_t size);

private:
    int m_fd { -1 };
    off_t m_size { 0 };
};

}  // namespace bp::files
