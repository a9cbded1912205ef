// The ids in the names of journals and temporary files: the process's own,
// or where the machine gives one (a browser's tabs all run as one process
// id), that one, with the machine's word on which programs have ended.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/JournalFiles.h"
#include "platform/ProcessNames.h"
#include "platform/SafeFile.h"
#include "support/TestSupport.h"

namespace bp::platform {
namespace {

namespace fs = std::filesystem;

constexpr pid_t kGiven = 424242;
constexpr pid_t kEnded = 777;

bool onlyKEndedGone(pid_t pid) { return pid == kEnded; }

// The machine's ids while it lives, the process's own again after.
struct GivenIdentity {
    GivenIdentity() { setProcessIdentity(kGiven, onlyKEndedGone); }
    ~GivenIdentity() { setProcessIdentity(0, nullptr); }
    GivenIdentity(const GivenIdentity&) = delete;
    GivenIdentity& operator=(const GivenIdentity&) = delete;
};

std::string journalName(pid_t pid, int n)
{
    return hostTag() + "." + std::to_string(pid) + "." + std::to_string(n) + JournalFolder::kSuffix;
}

TEST(ProcessNamesTest, TheMachinesIdsTellProgramsOfOneProcessApart)
{
    test::TempFolder folder;
    fs::create_directory("J");
    {
        const GivenIdentity given;
        EXPECT_EQ(processId(), kGiven);
        const JournalFolder journals("J");
        const fs::path own = journals.freshName();
        EXPECT_EQ(ownerOf(own.filename().string(), hostTag() + ".", JournalFolder::kSuffix), kGiven);
        // The process's own id is another program's now, one still running.
        const fs::path ended = fs::path("J") / journalName(kEnded, 1);
        for (const fs::path& path : { own, ended, fs::path("J") / journalName(::getpid(), 2),
                                      fs::path("J") / journalName(888, 3) })
            std::ofstream(path) << "x";
        EXPECT_EQ(journals.leftovers(own), std::vector<fs::path> { ended });
        EXPECT_TRUE(processGone(kEnded));
        EXPECT_FALSE(processGone(kGiven));
        // A save's temporary files carry the given id too.
        SafeFile file("SHEET.PCX", SafeFile::Temporary::Named);
        ASSERT_TRUE(file.isOpen());
        const std::string prefix = SafeFile::temporaryPrefix("SHEET.PCX");
        bool named = false;
        for (const auto& entry : fs::directory_iterator("."))
            named = named || ownerOf(entry.path().filename().string(), prefix, ".tmp") == kGiven;
        EXPECT_TRUE(named);
    }
    EXPECT_EQ(processId(), ::getpid());
    EXPECT_FALSE(processGone(::getpid()));
}

}  // namespace
}  // namespace bp::platform
