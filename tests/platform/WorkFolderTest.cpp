/*
 * Checks which folder WorkFolder picks to work in, which data files it copies there, and what it
 * tells the user. Tests build a temporary tree and pass in the folders to search for data; choose
 * returns the folder for a given start folder, while enter takes the process's current folder as
 * the start and changes into the result. A start folder that holds DEFAULT.PAL is kept; otherwise
 * the user's folder under home is filled from the first data folder holding that file. On failure
 * the start folder stays current and the stream gets a message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/WorkFolder.h"
#include "support/TestSupport.h"

namespace bp::platform {
namespace {

namespace fs = std::filesystem;

// The parent folder must already exist, as the stream creates none. The text is on disk once the
// stream closes at the return, so a later read sees all of it.
void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A file that cannot be opened reads as an empty string, so comparing it with a non-empty text
// fails the test instead of throwing.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Lists hidden files and subfolders too, so a comparison also catches entries that should not be
// there. The iterator gives no fixed order, hence the sort; a missing folder throws.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A temporary tree: the folder the program is started in, a home folder and
// an installed share folder holding data files of known contents.
struct Tree {
    // The user folder is left out on purpose: tests either make it themselves or check that
    // WorkFolder did.
    Tree()
    {
        fs::create_directories(start);
        fs::create_directories(home);
        fs::create_directories(share);
        writeText(share / "DEFAULT.PAL", "installed palette");
        writeText(share / "MELBAX.DAT", "installed opening");
        writeText(share / "MANUAL.DOC", "installed manual");
    }

    // Gives the data folders in the order they are searched and leaves out the list of file names,
    // which only the run folder test passes.
    WorkFolder folderWith(std::vector<fs::path> data) const
    {
        return WorkFolder(WorkFolder::userFolderIn(home.c_str()), std::move(data));
    }

    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order they are declared.
    test::TempFolder temp {};
    fs::path start { temp.path() / "start" };
    fs::path home { temp.path() / "home" };
    fs::path share { temp.path() / "usr" / "share" / "bitpaint" };
    fs::path user { home / "Bitpaint" };
    std::ostringstream messages {};
};

// Each test gets a tree of its own, and inheriting from Tree lets the test bodies use its members
// by name.
class WorkFolderTest : public ::testing::Test, protected Tree {};

TEST_F(WorkFolderTest, UserFolderIsBitpaintInHome)
{
    EXPECT_EQ(WorkFolder::userFolderIn("/home/ann"), fs::path("/home/ann/Bitpaint"));
    // Without a home the result is an empty path, not a relative "Bitpaint" that would land in
    // whatever folder is current.
    EXPECT_EQ(WorkFolder::userFolderIn(""), fs::path());
    EXPECT_EQ(WorkFolder::userFolderIn(nullptr), fs::path());
}

TEST_F(WorkFolderTest, StaysInAFolderHoldingTheDefaultPalette)
{
    writeText(start / "DEFAULT.PAL", "own palette");
    // The installed palette is on offer here as well, yet the start folder wins and nothing is
    // copied into it.
    EXPECT_EQ(folderWith({ share }).choose(start, messages), start);
    EXPECT_FALSE(fs::exists(user));
    EXPECT_EQ(messages.str(), "");
    EXPECT_EQ(namesIn(start), std::vector<std::string> { "DEFAULT.PAL" });
}

TEST_F(WorkFolderTest, FirstStartCreatesTheUserFolderWithTheDataFiles)
{
    // Neither a hidden file nor a subfolder counts as a data file; the exact list of names below
    // would show either one.
    writeText(share / ".hidden", "not data");
    fs::create_directory(share / "folder");
    // enter is given no start folder, so the process has to stand in it first.
    fs::current_path(start);
    folderWith({ share }).enter(messages);
    EXPECT_EQ(fs::current_path(), user);
    EXPECT_EQ(namesIn(user), (std::vector<std::string> { "DEFAULT.PAL", "MANUAL.DOC", "MELBAX.DAT" }));
    for (const char* name : { "DEFAULT.PAL", "MANUAL.DOC", "MELBAX.DAT" })
        EXPECT_EQ(readText(user / name), readText(share / name)) << name;
    EXPECT_NE(messages.str().find("created the folder '" + user.string() + "'"), std::string::npos)
        << messages.str();
    EXPECT_TRUE(namesIn(start).empty());
}

TEST_F(WorkFolderTest, FilesAlreadyInTheUserFolderAreNeverReplaced)
{
    fs::create_directories(user);
    writeText(user / "DEFAULT.PAL", "changed palette");
    // The link points at nothing, so a test for existence that follows links would call the name
    // free. It must still count as taken and stay a link.
    fs::create_symlink("nowhere", user / "MANUAL.DOC");
    writeText(user / "SHEET.PCX", "a sheet");
    EXPECT_EQ(folderWith({ share }).choose(start, messages), user);
    EXPECT_EQ(readText(user / "DEFAULT.PAL"), "changed palette");
    EXPECT_TRUE(fs::is_symlink(user / "MANUAL.DOC"));
    EXPECT_EQ(readText(user / "MELBAX.DAT"), "installed opening");
    EXPECT_EQ(readText(user / "SHEET.PCX"), "a sheet");
    // MELBAX.DAT was added, but only creating the folder is worth a message.
    EXPECT_EQ(messages.str(), "");
}

TEST_F(WorkFolderTest, TheFirstDataFolderHoldingTheDefaultPaletteServes)
{
    const fs::path empty = temp.path() / "empty";
    const fs::path second = temp.path() / "second";
    fs::create_directories(empty);
    fs::create_directories(second);
    writeText(second / "DEFAULT.PAL", "second palette");
    // Files are not gathered from several folders: this one lacks the palette, so its MELBAX.DAT
    // must lose to the one in share.
    writeText(empty / "MELBAX.DAT", "from a folder without a palette");
    EXPECT_EQ(folderWith({ temp.path() / "missing", empty, share, second }).choose(start, messages), user);
    EXPECT_EQ(readText(user / "DEFAULT.PAL"), "installed palette");
    EXPECT_EQ(readText(user / "MELBAX.DAT"), "installed opening");
}

// A build's run folder serves as the installed data files do: only its data
// files are copied, not the programs or the sheets saved there.
TEST_F(WorkFolderTest, ARunFolderGivesOnlyTheNamedDataFiles)
{
    const fs::path run = temp.path() / "build" / "run";
    fs::create_directories(run);
    for (const char* name : { "DEFAULT.PAL", "MELBAX.DAT", "bitpaint", "HERO.PCX", "bitpaint-0001.png" })
        writeText(run / name, std::string("run folder's ") + name);
    const WorkFolder folder(WorkFolder::userFolderIn(home.c_str()), { temp.path() / "missing", run },
                            { "DEFAULT.PAL", "MANUAL.DOC", "MELBAX.DAT" });
    EXPECT_EQ(folder.choose(start, messages), user);
    // MANUAL.DOC is asked for but is not in the run folder; it is left out without making the
    // choice fail.
    EXPECT_EQ(namesIn(user), (std::vector<std::string> { "DEFAULT.PAL", "MELBAX.DAT" }));
    EXPECT_EQ(readText(user / "MELBAX.DAT"), "run folder's MELBAX.DAT");
}

TEST_F(WorkFolderTest, WithoutInstalledDataAFolderMadeByHandServes)
{
    fs::create_directories(user);
    writeText(user / "DEFAULT.PAL", "own palette");
    EXPECT_EQ(folderWith({ temp.path() / "missing" }).choose(start, messages), user);
    EXPECT_EQ(messages.str(), "");
}

// Whatever goes wrong is told, nothing of the user's is touched, and the
// program stays where it was started.
TEST_F(WorkFolderTest, FailuresAreToldAndTheProgramStaysInTheCurrentFolder)
{
    struct Case {
        const char* what;
        std::function<void(Tree&)> prepare;
        bool withHome;
        // Pieces looked for one by one, because the temporary folder's path that stands between
        // them differs from run to run.
        std::vector<std::string> told;
        std::vector<std::string> userFolderAfter;  // empty: no user folder at all
    };
    const std::vector<Case> cases {
        { "no home folder", [](Tree&) {}, false, { "no home folder is set (HOME)" }, {} },
        { "no installed data",
          [](Tree& t) { fs::remove_all(t.share); },
          true,
          { "cannot find the installed data files (DEFAULT.PAL) in '", "/usr/share/bitpaint'" },
          {} },
        { "a file where the folder should be",
          [](Tree& t) { writeText(t.user, "a file"); },
          true,
          { "cannot create the folder '", "/home/Bitpaint': " },
          {} },
        { "a data file that cannot be read",
          [](Tree& t) {
              // The name must be free before the link can be made. Reading the process's memory
              // file from its start fails, since nothing is mapped at address 0, and unlike
              // permission bits this stops root too.
              fs::remove(t.share / "MELBAX.DAT");
              fs::create_symlink("/proc/self/mem", t.share / "MELBAX.DAT");
          },
          true,
          { "cannot copy '", "/usr/share/bitpaint/MELBAX.DAT' to '", "/home/Bitpaint/MELBAX.DAT': " },
          { "DEFAULT.PAL", "MANUAL.DOC" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils its tree, so it gets a new one, separate from the fixture's.
        Tree t;
        c.prepare(t);
        WorkFolder folder(c.withHome ? WorkFolder::userFolderIn(t.home.c_str()) : fs::path(), { t.share });
        fs::current_path(t.start);
        folder.enter(t.messages);
        EXPECT_EQ(fs::current_path(), t.start);
        const std::string told = t.messages.str();
        // A backward search from position 0 can only match at the very start, so this checks the
        // prefix.
        EXPECT_EQ(told.rfind("bitpaint: ", 0), 0U) << told;
        for (const std::string& part : c.told)
            EXPECT_NE(told.find(part), std::string::npos) << "'" << part << "' not in: " << told;
        EXPECT_TRUE(told.ends_with("; working in the current folder\n")) << told;
        // One case leaves a plain file at this path, so the check is for a folder, not for
        // existence. Where a copy failed, the list shows that the files copied stay and no partial
        // MELBAX.DAT is left.
        if (c.userFolderAfter.empty())
            EXPECT_FALSE(fs::is_directory(t.user));
        else
            EXPECT_EQ(namesIn(t.user), c.userFolderAfter);
    }
}

}  // namespace
}  // namespace bp::platform
