// Files replaced all or nothing: the temporary file has no name while it is
// written (or a name of its own form where the file system has no unnamed
// files), leftovers of killed programs go at the next write of the name, and a
// program killed at any point leaves the old file or the new one, whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "platform/SafeFile.h"
#include "support/FileBytes.h"
#include "support/TestSupport.h"

namespace bp::platform {

// Test output names the kind of temporary file (found by argument lookup).
[[maybe_unused]] static void PrintTo(SafeFile::Temporary kind, std::ostream* out)
{
    *out << (kind == SafeFile::Temporary::Unnamed ? "Unnamed" : "Named");
}

namespace {

using bp::test::Bytes;
using bp::test::readBytes;
using bp::test::writeBytes;
using Kind = SafeFile::Temporary;

std::vector<std::string> folderNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Bytes pattern(std::size_t size, uint8_t seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    return bytes;
}

std::string temporaryOf(const std::string& target, pid_t pid, int number)
{
    return SafeFile::temporaryPrefix(target) + std::to_string(pid) + "." + std::to_string(number) + ".tmp";
}

// Writes `bytes` in pieces of `piece` bytes and commits.
bool writeWhole(const std::string& target, const Bytes& bytes, Kind kind, std::size_t piece = 4096)
{
    SafeFile file(target, kind);
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        if (!file.write(bytes.data() + at, std::min(piece, bytes.size() - at)))
            return false;
    }
    return file.commit();
}

class SafeFileTest : public ::testing::TestWithParam<Kind> {
protected:
    bp::test::TempFolder folder;
};

TEST_P(SafeFileTest, TheTemporaryFileIsUnnamedWhileWritten)
{
    writeBytes("SHEET.PCX", pattern(100, 1));
    const Bytes next = pattern(5000, 2);
    {
        SafeFile file("SHEET.PCX", GetParam());
        ASSERT_TRUE(file.isOpen());
        ASSERT_TRUE(file.write(next.data(), next.size()));
        const std::vector<std::string> names = folderNames();
        if (GetParam() == Kind::Unnamed) {
            // The test folder lies on a file system with unnamed files.
            EXPECT_EQ(names, std::vector<std::string> { "SHEET.PCX" });
        } else {
            ASSERT_EQ(names.size(), 2U);
            EXPECT_TRUE(names[0].starts_with(SafeFile::temporaryPrefix("SHEET.PCX") + std::to_string(::getpid()) + "."))
                << names[0];
        }
        EXPECT_EQ(readBytes("SHEET.PCX"), pattern(100, 1));
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(readBytes("SHEET.PCX"), next);
    EXPECT_EQ(folderNames(), std::vector<std::string> { "SHEET.PCX" });

    // Given up (no commit): the old file stays and nothing else remains.
    {
        SafeFile file("SHEET.PCX", GetParam());
        ASSERT_TRUE(file.write(pattern(10, 3).data(), 10));
    }
    EXPECT_EQ(readBytes("SHEET.PCX"), next);
    EXPECT_EQ(folderNames(), std::vector<std::string> { "SHEET.PCX" });
}

TEST_P(SafeFileTest, NewFilesGetTheUsualPermissionsAndReplacedOnesKeepTheirs)
{
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(writeWhole("NEW.PCX", pattern(10, 1), GetParam()));
    writeBytes("OLD.PCX", pattern(10, 1));
    ::chmod("OLD.PCX", 0604);
    ASSERT_TRUE(writeWhole("OLD.PCX", pattern(20, 2), GetParam()));
    ::umask(mask);
    struct stat status {};
    ASSERT_EQ(::stat("NEW.PCX", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644U);
    ASSERT_EQ(::stat("OLD.PCX", &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604U);
    EXPECT_EQ(readBytes("OLD.PCX"), pattern(20, 2));
}

// Only what is sure to be a leftover of ours goes: a plain file of this user,
// named for this target on this host by a process that has ended.
TEST_P(SafeFileTest, LeftoversOfEndedProcessesGoAtTheNextWrite)
{
    const pid_t ended = test::endedProcess();
    const std::string prefix = SafeFile::temporaryPrefix("SHEET.PCX");
    struct Case {
        std::string name;
        bool removed;
    };
    const std::vector<Case> cases = {
        { temporaryOf("SHEET.PCX", ended, 17), true },
        { temporaryOf("SHEET.PCX", ended, 0), true },
        { temporaryOf("SHEET.PCX", ::getpid(), 5), false },   // a running process
        { temporaryOf("SHEET.PCX", ::getppid(), 5), false },  // another running process
        { temporaryOf("OTHER.PCX", ended, 5), false },         // another target's
        { ".SHEET.PCX." + std::to_string(ended) + ".5.tmp", false },           // no host
        { ".SHEET.PCX.elsewhere." + std::to_string(ended) + ".5.tmp", false },  // another host
        { prefix + std::to_string(ended) + ".5.tmp.keep", false },
        { prefix + std::to_string(ended) + ".tmp", false },
        { prefix + "x" + std::to_string(ended) + ".5.tmp", false },
        { prefix + "0.5.tmp", false },
        { prefix + "4294967296.5.tmp", false },   // no process id
        { prefix + "99999999999.5.tmp", false },
        { "SHEET.PCX." + std::to_string(ended) + ".5.tmp", false },
    };
    for (const Case& c : cases)
        writeBytes(c.name, pattern(64, 9));
    // Of the right form, but a folder, a link, or another user's file.
    const std::string folderName = temporaryOf("SHEET.PCX", ended, 1);
    const std::string linkName = temporaryOf("SHEET.PCX", ended, 2);
    const std::string foreignName = temporaryOf("SHEET.PCX", ended, 3);
    std::filesystem::create_directory(folderName);
    std::filesystem::create_symlink(cases[2].name, linkName);
    writeBytes(foreignName, pattern(64, 9));
    const bool foreignOwned = ::geteuid() == 0 && ::chown(foreignName.c_str(), 65534, 65534) == 0;

    ASSERT_TRUE(writeWhole("SHEET.PCX", pattern(300, 4), GetParam()));

    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(folderName));
    EXPECT_TRUE(std::filesystem::is_symlink(linkName));
    if (foreignOwned) {
        EXPECT_TRUE(std::filesystem::exists(foreignName));
    }
    EXPECT_EQ(readBytes("SHEET.PCX"), pattern(300, 4));
}

// A writer killed at random moments: every time, the target is the old file
// or the new one byte for byte, whatever is left carries the killed process's
// id, and the next write of the name leaves nothing but the target.
TEST_P(SafeFileTest, KilledWritersLeaveTheOldFileOrTheNew)
{
    const Bytes old = pattern(20000, 5);
    const Bytes next = pattern(150000, 6);
    // How long one write takes here, so that the kills fall across it.
    auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(writeWhole("SHEET.PCX", next, GetParam(), 1000));
    const auto perWrite =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started) / 3;

    std::mt19937 random(20261224);
    bp::test::KillWindow window(perWrite);
    int leftoversSeen = 0;
    const std::string prefix = SafeFile::temporaryPrefix("SHEET.PCX");
    for (int round = 0; window.wanted(150); ++round) {
        writeBytes("SHEET.PCX", old);
        const auto child = bp::test::killAtRandomPoint(
            [&] { writeWhole("SHEET.PCX", next, GetParam(), 1000); }, window.within(), random);
        const Bytes now = readBytes("SHEET.PCX");
        ASSERT_TRUE(now == old || now == next) << "round " << round << ": " << now.size() << " bytes";
        window.record(now == next);
        for (const std::string& name : folderNames()) {
            if (name == "SHEET.PCX")
                continue;
            ASSERT_TRUE(name.starts_with(prefix + std::to_string(child.pid) + ".")) << name;
            ++leftoversSeen;
        }
        ASSERT_TRUE(writeWhole("SHEET.PCX", old, GetParam()));
        ASSERT_EQ(folderNames(), std::vector<std::string> { "SHEET.PCX" }) << "round " << round;
    }
    // The kills fell both before and after the rename.
    EXPECT_GT(window.before(), 0);
    EXPECT_GT(window.after(), 0);
    if (GetParam() == Kind::Named) {
        EXPECT_GT(leftoversSeen, 0);
    }
    RecordProperty("old", window.before());
    RecordProperty("new", window.after());
    RecordProperty("leftovers", leftoversSeen);
}

// Names up to the longest a folder takes are written, also where the
// temporary name would pass that length (it cuts the target's name, at the
// start of a character), and their leftovers still go at the next write.
TEST_P(SafeFileTest, NamesOfEveryLengthAreWrittenAndTheirLeftoversGo)
{
    const pid_t ended = test::endedProcess();
    const std::string accented = "\xC3\xA9";  // two bytes, one character
    for (std::size_t length : { 1U, 100U, 200U, 234U, 235U, 240U, 254U, 255U }) {
        for (const std::string& unit : { std::string("A"), accented }) {
            std::string name;
            while (name.size() + unit.size() <= length)
                name += unit;
            name.resize(length, 'B');
            SCOPED_TRACE(std::to_string(length) + (unit == "A" ? " plain" : " accented"));
            // ".<kept part of the name>.<host>.", then at most 21 more bytes.
            const std::string prefix = SafeFile::temporaryPrefix(name);
            const std::size_t hostPart = SafeFile::temporaryPrefix("X").size() - 3;
            const std::string kept = prefix.substr(1, prefix.size() - 2 - hostPart);
            EXPECT_LE(prefix.size() + 21, 255U);
            EXPECT_TRUE(name.starts_with(kept)) << kept;
            EXPECT_GE(kept.size(), std::min<std::size_t>(length, 190));
            EXPECT_TRUE(kept.size() == name.size() || (static_cast<unsigned char>(name[kept.size()]) & 0xC0U) != 0x80U);
            const std::string leftover = temporaryOf(name, ended, 999999);
            writeBytes(leftover, pattern(10, 1));
            ASSERT_TRUE(writeWhole(name, pattern(700, 3), GetParam()));
            EXPECT_EQ(readBytes(name), pattern(700, 3));
            EXPECT_EQ(folderNames(), std::vector<std::string> { name });
            std::filesystem::remove(name);
        }
    }
}

// The folder form writes into the folder it was given, by its descriptor,
// and never through a link: a link under the name fails and what it leads to
// stays as it was; a name with a folder part is refused.
TEST_P(SafeFileTest, TheFolderFormWritesInItsFolderAndFollowsNoLink)
{
    std::filesystem::create_directory("frames");
    writeBytes("OUTSIDE.PNG", pattern(50, 1));
    std::filesystem::create_symlink("../OUTSIDE.PNG", "frames/LINK.PNG");
    std::filesystem::create_symlink("../NOWHERE.PNG", "frames/DANGLING.PNG");
    const int folderFd = ::open("frames", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folderFd, 0);
    // The folder's path moves; the descriptor still finds it.
    std::filesystem::rename("frames", "moved");
    for (const char* refused : { "LINK.PNG", "DANGLING.PNG", "../ESCAPED.PNG", "sub/A.PNG", "", ".", ".." }) {
        SCOPED_TRACE(refused);
        SafeFile file(folderFd, refused, GetParam());
        EXPECT_FALSE(file.isOpen());
        EXPECT_FALSE(file.commit());
    }
    {
        SafeFile file(folderFd, "FRAME.PNG", GetParam());
        ASSERT_TRUE(file.isOpen());
        ASSERT_TRUE(file.write(pattern(30, 2).data(), 30));
        ASSERT_TRUE(file.commit());
    }
    ::close(folderFd);
    EXPECT_EQ(readBytes("moved/FRAME.PNG"), pattern(30, 2));
    EXPECT_EQ(readBytes("OUTSIDE.PNG"), pattern(50, 1));
    EXPECT_FALSE(std::filesystem::exists("NOWHERE.PNG"));
    EXPECT_FALSE(std::filesystem::exists("ESCAPED.PNG"));
    EXPECT_TRUE(std::filesystem::is_symlink("moved/LINK.PNG"));
}

// An ordinary user's unnamed file is named too: by descriptor where the
// kernel lets its opener do so, else through /proc/self/fd.
TEST(SafeFileUnprivileged, AnOrdinaryUserGetsAnUnnamedFileToo)
{
    bp::test::TempFolder folder;
    ::chmod(".", 0777);
    writeBytes("SHEET.PCX", pattern(100, 1));
    ::chmod("SHEET.PCX", 0666);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(10);
        SafeFile file("SHEET.PCX");
        const Bytes next = pattern(3000, 2);
        if (!file.isOpen() || !file.write(next.data(), next.size()))
            ::_exit(11);
        if (folderNames() != std::vector<std::string> { "SHEET.PCX" })
            ::_exit(12);
        ::_exit(file.commit() ? 0 : 13);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readBytes("SHEET.PCX"), pattern(3000, 2));
    EXPECT_EQ(folderNames(), std::vector<std::string> { "SHEET.PCX" });
}

INSTANTIATE_TEST_SUITE_P(Temporaries, SafeFileTest, ::testing::Values(Kind::Unnamed, Kind::Named),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                             return std::string(param.param == Kind::Unnamed ? "Unnamed" : "Named");
                         });

}  // namespace
}  // namespace bp::platform
