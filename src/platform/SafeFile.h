#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace bp::platform {

// A file written so that the file it replaces survives any failure: the bytes
// go to a temporary file in the target's folder, which takes the target's
// place only when every byte has been written and flushed to the disk. A
// SafeFile destroyed without a successful commit leaves the target as it was.
// The folder is opened once, so every step happens in the same folder even
// when its path changes meanwhile.
//
// The temporary file has no name while it is written, so a program killed
// meanwhile leaves nothing behind; it is given one only for the moment of
// the rename. Where the file system has no unnamed files, a named temporary
// file serves instead. The names are ".<target name>.<host>.<pid>.<n>.tmp",
// the target's name cut short where the whole would not fit in a name:
// opening a SafeFile removes those of its prefix that a program of this host
// left behind and that no running process owns.
class SafeFile {
public:
    enum class Temporary : uint8_t {
        Unnamed,  // unnamed where the file system allows it, else named
        Named,    // named from the start
    };

    // Opens the temporary file. A target that is a link stands for the file it
    // points to, which is the one replaced; the link stays. Fails (isOpen()
    // false) when the target exists but is no plain file (a folder, a device,
    // a pipe) or may not be written, is a chain of links without end, or when
    // no file can be created in its folder.
    explicit SafeFile(const std::filesystem::path& target, Temporary kind = Temporary::Unnamed);
    // The file `name` (one name, no folder part) in the open folder `folder`,
    // which is used, not taken over. A link under that name is never
    // followed: it fails as a folder there would.
    SafeFile(int folder, const std::string& name, Temporary kind = Temporary::Unnamed);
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

    // Called after every successful commit with the written file's name in
    // its folder: a machine whose files live in storage that must be told of
    // changes (the browser's) listens here. None by default; the last one
    // set counts.
    using CommitListener = void (*)(const std::string& name);
    static void setCommitListener(CommitListener listener);

    // ".<target name>.<host>.": how the names of the target's temporary files
    // made on this host begin (the process id and a number follow). The
    // target's name is cut so that a whole temporary name fits in 255 bytes.
    static std::string temporaryPrefix(const std::filesystem::path& target);

    // The file a save under `target` replaces: links followed to the file
    // they point to, which need not exist yet; empty for a chain of links
    // without end.
    static std::filesystem::path replacedFile(const std::filesystem::path& target);

private:
    void open(Temporary kind);
    void discard();

    // The target's folder, opened by this object.
    int m_folder { -1 };
    // The target's name in that folder.
    std::string m_name {};
    // The named temporary file's name in that folder; empty while the
    // temporary file has no name.
    std::string m_temporary {};
    int m_fd { -1 };
    bool m_failed { false };
};

}  // namespace bp::platform
