#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace bp::platform {

// The journals of the programs working in one folder, in a hidden folder of
// it: one file for each running program, "<host>.<pid>.<n>.journal", named
// like the temporary files of saves so that the journal of a program that
// died is told from the journal of one still running. A hidden folder that is
// a link to another is not used: nothing is read from it, and no journal is
// written through it.
class JournalFolder {
public:
    static constexpr const char* kFolderName = ".bitpaint-recovery";
    static constexpr const char* kSuffix = ".journal";

    explicit JournalFolder(std::filesystem::path folder = kFolderName);

    const std::filesystem::path& path() const { return m_folder; }
    // A name for this program's journal that no file has yet.
    std::filesystem::path freshName() const;
    // The journals that programs of this host left when they died, other than
    // `own`, newest first. A journal of another host, or of a process that
    // still runs, is not among them.
    std::vector<std::filesystem::path> leftovers(const std::filesystem::path& own = {}) const;
    // Renames a journal that cannot be read to "<name>.damaged" (with a
    // number where that name is taken), never over another file, so that it
    // is kept but no longer offered. The new name; empty when it could not
    // be moved.
    std::filesystem::path moveAside(const std::filesystem::path& journal) const;
    // Removes what the journals' own writes (SafeFile's temporary files, see
    // there) left when a program of this host died in the middle of one.
    void removeLeftoverTemporaries() const;
    // Removes the hidden folder if no file is left in it.
    void removeIfEmpty() const;

private:
    // The folder is one of its own, not a link to another.
    bool isOwn() const;

    std::filesystem::path m_folder {};
};

// A leftover journal held while it is read and offered: a second program
// starting meanwhile passes over it. Nothing is held when another program
// holds it already, or it cannot be opened.
class HeldJournal {
public:
    explicit HeldJournal(const std::filesystem::path& journal);
    ~HeldJournal();
    HeldJournal(const HeldJournal&) = delete;
    HeldJournal& operator=(const HeldJournal&) = delete;

    bool held() const { return m_fd >= 0; }
    // The file's size in bytes (0 when it is not held).
    uint64_t size() const;
    // The next bytes of the file into `into`, as many as fit; fewer only at
    // its end or when reading failed (failed() says which).
    std::size_t readSome(std::span<uint8_t> into);
    bool failed() const { return m_failed; }

private:
    int m_fd { -1 };
    bool m_failed { false };
};

// This program's journal: begun with whole contents, which replace what the
// file held all at once (a program killed meanwhile leaves the old contents
// or the new), then added to. The file is kept when the object goes, for a
// later program to find; only remove() takes it away. Its folder is never
// a link: begin() fails when it is one.
class JournalFile {
public:
    explicit JournalFile(std::filesystem::path path);
    ~JournalFile();
    JournalFile(const JournalFile&) = delete;
    JournalFile& operator=(const JournalFile&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    bool isOpen() const { return m_fd >= 0; }
    // Makes the folder if need be and writes `bytes` as the whole file, on the
    // disk when this returns true. False when any step failed (the file is
    // then closed, as it was before or gone).
    bool begin(std::span<const uint8_t> bytes);
    // Adds `bytes` at the end (into the system's cache; sync puts them on the
    // disk). False when they could not all be written: what was written of
    // them is cut off again, so the file ends after its last whole addition,
    // and the file is closed.
    bool append(std::span<const uint8_t> bytes);
    // Cuts the file to its first `size` bytes and adds `bytes` after them, as
    // append does.
    bool replaceFrom(uint64_t size, std::span<const uint8_t> bytes);
    uint64_t size() const { return m_size; }
    bool sync();
    // Closes and removes the file.
    void remove();

private:
    void close();

    std::filesystem::path m_path {};
    int m_fd { -1 };
    // The journal's folder, open while the file is.
    int m_folder { -1 };
    uint64_t m_size { 0 };
};

}  // namespace bp::platform
