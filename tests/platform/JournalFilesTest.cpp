// The journals' folder and files: the names carry host and process, the
// leftovers of programs that died are found newest first and no one else's,
// a damaged journal is moved aside without replacing a file, a journal held
// by one program is passed over by another, and a failed addition is cut off
// again so that the file ends after its last whole addition.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/JournalFiles.h"
#include "platform/ProcessNames.h"
#include "support/TestSupport.h"

namespace bp::platform {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string journalName(const std::string& host, pid_t pid, int n)
{
    return host + "." + std::to_string(pid) + "." + std::to_string(n) + JournalFolder::kSuffix;
}

TEST(JournalFolderTest, FindsTheLeftoversOfThisHostsDeadProgramsNewestFirst)
{
    test::TempFolder folder;
    const JournalFolder journals("J");
    fs::create_directory("J");
    const pid_t dead = test::endedProcess();
    const fs::path own = journals.freshName();
    EXPECT_EQ(own.parent_path(), "J");
    EXPECT_EQ(ownerOf(own.filename().string(), hostTag() + ".", JournalFolder::kSuffix), ::getpid());

    const fs::path older = fs::path("J") / journalName(hostTag(), dead, 1);
    const fs::path newer = fs::path("J") / journalName(hostTag(), ::getpid(), 2);  // this id, not this program's
    for (const fs::path& path : { own, older, newer })
        writeFile(path, "x");
    writeFile(fs::path("J") / journalName(hostTag(), ::getppid(), 3), "x");           // a live process
    writeFile(fs::path("J") / journalName("otherhost", dead, 4), "x");                // another host
    writeFile(fs::path("J") / (journalName(hostTag(), dead, 5) + ".damaged"), "x");   // moved aside
    writeFile(fs::path("J") / (hostTag() + ".x" + std::to_string(dead) + ".6.journal"), "x");  // not of the form
    fs::create_directory(fs::path("J") / journalName(hostTag(), dead, 7));              // no plain file
    fs::create_symlink(older.filename(), fs::path("J") / journalName(hostTag(), dead, 8));  // a link
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(older, now - std::chrono::hours(2));
    fs::last_write_time(newer, now - std::chrono::hours(1));

    EXPECT_EQ(journals.leftovers(own), (std::vector<fs::path> { newer, older }));
    // Without its own journal's name, a program takes every journal of its id for a leftover.
    EXPECT_EQ(journals.leftovers().size(), 3U);
    EXPECT_TRUE(JournalFolder("missing").leftovers().empty());
}

TEST(JournalFolderTest, RemovesWhatADeadProgramsJournalWritesLeft)
{
    test::TempFolder folder;
    const JournalFolder journals(".");
    const pid_t dead = test::endedProcess();
    const std::string journal = journalName(hostTag(), dead, 1);
    const std::string left = "." + journal + "." + hostTag() + "." + std::to_string(dead) + ".5.tmp";
    const std::string running = "." + journal + "." + hostTag() + "." + std::to_string(::getppid()) + ".6.tmp";
    const std::string other = ".SHEET.PCX." + hostTag() + "." + std::to_string(dead) + ".7.tmp";
    for (const std::string& name : { left, running, other })
        writeFile(name, "x");
    journals.removeLeftoverTemporaries();
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(other)) << "the temporary files of sheets are their saves' to take away";
}

TEST(JournalFolderTest, MovesADamagedJournalAsideWithoutReplacingAFile)
{
    test::TempFolder folder;
    const JournalFolder journals(".");
    writeFile("a.journal.damaged", "first");
    writeFile("a.journal", "second");
    EXPECT_EQ(journals.moveAside("a.journal"), fs::path("a.journal.damaged.1"));
    writeFile("a.journal", "third");
    EXPECT_EQ(journals.moveAside("a.journal"), fs::path("a.journal.damaged.2"));
    EXPECT_FALSE(fs::exists("a.journal"));
    std::ifstream first("a.journal.damaged");
    std::string text;
    first >> text;
    EXPECT_EQ(text, "first");
    EXPECT_TRUE(journals.moveAside("missing.journal").empty());
}

TEST(JournalFileTest, IsWrittenWholeThenAddedToAndHeldWhileItRuns)
{
    test::TempFolder folder;
    JournalFile file(fs::path("J") / "x.journal");
    const std::vector<uint8_t> start(100, 1), more(50, 2);
    ASSERT_TRUE(file.begin(start));
    ASSERT_TRUE(file.append(more));
    ASSERT_TRUE(file.sync());
    EXPECT_EQ(fs::file_size(file.path()), 150U);
    {
        const HeldJournal held(file.path());
        EXPECT_FALSE(held.held()) << "the running program holds its journal";
    }
    // Begun again, the file holds the new contents only.
    ASSERT_TRUE(file.begin(more));
    EXPECT_EQ(fs::file_size(file.path()), 50U);
    file.remove();
    EXPECT_FALSE(fs::exists(file.path()));
    JournalFolder("J").removeIfEmpty();
    EXPECT_FALSE(fs::exists("J"));

    writeFile("left.journal", "left behind");
    HeldJournal first("left.journal");
    const HeldJournal second("left.journal");
    EXPECT_TRUE(first.held());
    EXPECT_FALSE(second.held()) << "a journal offered by one program is passed over by another";
    EXPECT_EQ(first.size(), 11U);
    std::vector<uint8_t> bytes(8);
    ASSERT_EQ(first.readSome(bytes), 8U);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "left beh");
    ASSERT_EQ(first.readSome(bytes), 3U) << "the rest, at the end";
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "ind");
    EXPECT_EQ(first.readSome(bytes), 0U);
    EXPECT_FALSE(first.failed());
}

TEST(JournalFileTest, AFailedAdditionIsCutOffAndClosesTheFile)
{
    test::TempFolder folder;
    JournalFile file("x.journal");
    ASSERT_TRUE(file.begin(std::vector<uint8_t>(1000, 1)));
    rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    limit.rlim_cur = 1500;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const bool first = file.append(std::vector<uint8_t>(300, 2));
    const bool second = file.append(std::vector<uint8_t>(300, 3));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, handler);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(fs::file_size("x.journal"), 1300U);
    EXPECT_FALSE(file.append(std::vector<uint8_t>(1, 4)));

    // A folder that cannot be made fails the start.
    writeFile("notafolder", "");
    JournalFile blocked(fs::path("notafolder") / "x.journal");
    EXPECT_FALSE(blocked.begin(std::vector<uint8_t>(10, 1)));
    EXPECT_FALSE(blocked.isOpen());
}

}  // namespace
}  // namespace bp::platform
