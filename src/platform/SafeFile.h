#pragma once

#include <cstddef>
#include <filesystem>

namespace bp::platform {

// A file written so that the file it replaces survives any failure: the bytes
// go to a temporary file in the target's folder, which takes the target's
// place only when every byte has been written and flushed to the disk. A
// SafeFile destroyed without a successful commit removes its temporary file
// and leaves the target as it was.
class SafeFile {
public:
    // Opens the temporary file. A target that is a link stands for the file it
    // points to, which is the one replaced; the link stays. Fails (isOpen()
    // false) when the target exists but is no plain file (a folder, a device,
    // a pipe) or may not be written, is a chain of links without end, or when
    // no file can be created in its folder.
    explicit SafeFile(const std::filesystem::path& target);
    ~SafeFile();
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Writes all `count` bytes; false (and every later write and the commit
    // fail too) when they could not all be written.
    bool write(const void* bytes, std::size_t count);
    // Flushes, closes and renames the temporary file over the target; false
    // when any write or any of these steps failed (the target is then intact).
    bool commit();

private:
    void discard();

    std::filesystem::path m_target {};
    std::filesystem::path m_temporary {};
    int m_fd { -1 };
    bool m_failed { false };
};

}  // namespace bp::platform
