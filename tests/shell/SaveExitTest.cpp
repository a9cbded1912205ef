// Save, Save As and Exit as the user meets them: names asked for, overwrites
// confirmed or declined, protected names, failed writes, and an exit that
// never loses work the user asked to keep.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "doc/SpriteSet.h"
#include "files/PcxImage.h"
#include "platform/KeyCodes.h"
#include "shell/FileCommands.h"
#include "shell/MainScreen.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

namespace key = platform::key;

using platform::HeadlessMachine;
using test::chooseByKeys;
using test::EditorRun;
using test::FileSizeLimit;
using test::sheetPixel;

void writeText(const std::string& name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

std::string readText(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

std::vector<std::string> filesHere()
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator("."))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}


class SaveExit : public ::testing::Test {
protected:
    void SetUp() override { folder.copyDataFiles(); }
    bp::test::TempFolder folder;
    HeadlessMachine machine;
};

TEST_F(SaveExit, SaveWithoutANameAsksForOne)
{
    EditorRun run(machine);
    test::pickColour(machine, 12);
    test::paintCell(machine, 2, 1);
    chooseByKeys(machine, 1, 3);  // Save
    machine.type("FIRST.PCX").key(key::Enter);
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(run.state.document->fileName(), "FIRST.PCX");
    EXPECT_EQ(sheetPixel("FIRST.PCX", 2, 1), 12);
}

// Declining the overwrite writes nothing and keeps the old name, so a later
// Save goes to the previous file. The field keeps the name typed last.
TEST_F(SaveExit, DeclinedOverwriteKeepsTheOldNameAndTheOtherFile)
{
    writeText("OLD.PCX", "precious");
    EditorRun run(machine);
    chooseByKeys(machine, 1, 4);
    machine.type("FIRST.PCX").key(key::Enter);
    test::pickColour(machine, 33);
    test::paintCell(machine, 0, 0);
    chooseByKeys(machine, 1, 4);
    test::clearField(machine, 9);
    machine.type("OLD.PCX").key(key::Enter).key(key::AltN);
    chooseByKeys(machine, 1, 3);  // Save: to FIRST.PCX, no dialog
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);

    EXPECT_TRUE(run.toldUser("File exists - Overwrite?", 4));
    EXPECT_EQ(readText("OLD.PCX"), "precious");
    EXPECT_EQ(run.state.document->fileName(), "FIRST.PCX");
    EXPECT_EQ(sheetPixel("FIRST.PCX", 0, 0), 33);
}

TEST_F(SaveExit, SaveAsDialogStillHoldsTheLastName)
{
    EditorRun run(machine);
    chooseByKeys(machine, 1, 4);
    machine.type("KEEP.PCX").key(key::Enter);
    test::pickColour(machine, 5);
    test::paintCell(machine, 1, 0);
    chooseByKeys(machine, 1, 4);
    machine.key(key::Enter).key(key::AltY);  // the same name; overwrite
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);
    EXPECT_TRUE(run.toldUser("File exists - Overwrite?", 4));
    EXPECT_EQ(sheetPixel("KEEP.PCX", 1, 0), 5);
}

// The title data file cannot be overwritten, whatever the case of the name.
TEST_F(SaveExit, TitleFileIsRefusedUnderAnyCase)
{
    const std::string before = readText("VORLUNE.DAT");
    ASSERT_FALSE(before.empty());
    EditorRun run(machine);
    chooseByKeys(machine, 1, 4);
    machine.type("vorlune.dat").key(key::Enter).key(key::Enter);
    chooseByKeys(machine, 1, 3);  // Save: refused, then Save As, cancelled
    machine.key(key::Enter).key(key::Esc);
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.runNamed("VorLune.Dat"), 0);
    EXPECT_EQ(machine.stepsLeft(), 0U) << "ended before the script did";
    EXPECT_TRUE(run.toldUser("Cannot overwrite VORLUNE.DAT", 1));
    EXPECT_EQ(readText("VORLUNE.DAT"), before);
}

struct ExitCase {
    const char* name;
    std::string fileName;  // the current name when Exit is chosen
    std::function<void(HeadlessMachine&)> answer;  // after "Save File?" is shown
    bool goesOn;
    const char* message;  // shown on the way, or null
    int messageColour;
};

const ExitCase kExitCases[] = {
    { "no", "", [](HeadlessMachine& m) { m.key(key::AltN); }, false, nullptr, 0 },
    { "cancel", "", [](HeadlessMachine& m) { m.key(key::AltC); }, true, nullptr, 0 },
    { "yes, Save As cancelled", "",
      [](HeadlessMachine& m) { m.key(key::AltY).key(key::Esc); }, true, nullptr, 0 },
    { "yes, overwrite declined", "",
      [](HeadlessMachine& m) { m.key(key::AltY).type("OLD.PCX").key(key::Enter).key(key::AltN); }, true,
      "File exists - Overwrite?", 4 },
    { "yes, title file named", "",
      [](HeadlessMachine& m) { m.key(key::AltY).type("VORLUNE.DAT").key(key::Enter).key(key::Enter); },
      true, "Cannot overwrite VORLUNE.DAT", 1 },
    { "yes, Save As writes", "",
      [](HeadlessMachine& m) { m.key(key::AltY).type("NEW.PCX").key(key::Enter); }, false, nullptr, 0 },
    { "yes, saved under its name", "OLD.PCX", [](HeadlessMachine& m) { m.key(key::AltY); }, false, nullptr, 0 },
    { "yes, name cannot be created", "NOFOLDER/X.PCX",
      [](HeadlessMachine& m) { m.key(key::AltY).key(key::Enter); }, true, "Can't open file", 4 },
};

TEST_F(SaveExit, ExitEndsOnlyWhenNothingTheUserWantedIsLost)
{
    const std::string title = readText("VORLUNE.DAT");
    ASSERT_FALSE(title.empty());
    for (const ExitCase& c : kExitCases) {
        SCOPED_TRACE(c.name);
        writeText("OLD.PCX", "old");
        std::filesystem::remove("NEW.PCX");
        HeadlessMachine m;
        EditorRun run(m);
        m.key(key::AltX);
        c.answer(m);
        if (c.goesOn)
            test::exitWithoutSaving(m);
        EXPECT_EQ(run.runNamed(c.fileName), 0);
        EXPECT_EQ(m.stepsLeft(), 0U) << "ended before the script did";
        if (c.message) {
            EXPECT_TRUE(run.toldUser(c.message, static_cast<uint8_t>(c.messageColour)));
        }
        EXPECT_FALSE(run.toldUser("Can't write file", 4));
        EXPECT_TRUE(run.toldUser("Save File?", 1));
        EXPECT_EQ(readText("VORLUNE.DAT"), title);
        const bool savedOld = c.fileName == "OLD.PCX" && !c.goesOn;
        EXPECT_EQ(readText("OLD.PCX") == "old", !savedOld);
        EXPECT_EQ(std::filesystem::exists("NEW.PCX"), std::string(c.name) == "yes, Save As writes");
    }
}

// A write that fails part-way is reported, keeps the program running after
// Yes to "Save File?", and leaves the file it would have replaced as it was.
TEST_F(SaveExit, FailedWriteIsToldAndTheOldFileSurvives)
{
    writeText("ART.PCX", "the previous sheet");
    const auto before = filesHere();
    EditorRun run(machine);
    test::pickColour(machine, 3);
    test::paintCell(machine, 4, 4);
    chooseByKeys(machine, 1, 3);  // Save
    machine.key(key::Enter);
    machine.key(key::AltX).key(key::AltY).key(key::Enter);
    test::exitWithoutSaving(machine);
    {
        FileSizeLimit limit(1000);
        EXPECT_EQ(run.runNamed("ART.PCX"), 0);
    }
    EXPECT_EQ(machine.stepsLeft(), 0U);
    EXPECT_TRUE(run.saveMessagePicture("Can't write file", 4, "shell_cant_write_file"));
    EXPECT_EQ(readText("ART.PCX"), "the previous sheet");
    EXPECT_EQ(filesHere(), before);  // no half-written file left beside it
    EXPECT_EQ(run.state.document->fileName(), "ART.PCX");
}

// A Save As whose write fails has taken the typed name: the next Save tries
// that file again and leaves the file the sheet came from alone.
TEST_F(SaveExit, FailedSaveAsKeepsTheTypedName)
{
    writeText("MINE.PCX", "mine");
    EditorRun run(machine);
    EditorState& s = run.state;
    ASSERT_TRUE(run.startUp());
    ASSERT_TRUE(buildMainScreen(s));
    input::mouse().show();
    s.document->setFileName("MINE.PCX");
    machine.type("OTHER.PCX").key(key::Enter).key(key::Enter);
    {
        FileSizeLimit limit(1000);
        EXPECT_EQ(saveAsCommand(s), Outcome::Withdrawn);
    }
    EXPECT_EQ(machine.stepsLeft(), 0U);
    EXPECT_TRUE(run.toldUser("Can't write file", 4));
    EXPECT_EQ(s.document->fileName(), "OTHER.PCX");
    EXPECT_FALSE(std::filesystem::exists("OTHER.PCX"));

    EXPECT_EQ(saveCommand(s), Outcome::Done);  // no dialog: straight to the typed name
    EXPECT_EQ(sheetPixel("OTHER.PCX", 0, 0), 0);
    EXPECT_TRUE(readText("MINE.PCX") == "mine") << "the file the sheet came from was overwritten";
}

// A file that may be written but not read is asked about like any other:
// declined, it stays as it was. Run by an ordinary user in a child process
// (permissions do not hold for the superuser); the child's exit code says
// which step went wrong.
TEST_F(SaveExit, WriteOnlyFilesAreOverwrittenOnlyAfterYes)
{
    ::chmod(".", 0777);
    for (const char* name : { "WO.PCX", "WO.PAL" }) {
        writeText(name, "write only");
        ::chmod(name, 0222);
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(10);
        if (std::ifstream("WO.PCX").is_open())
            ::_exit(11);  // readable: the test would prove nothing
        HeadlessMachine m;
        EditorRun run(m);
        chooseByKeys(m, 1, 4);  // Save As, declined
        m.type("wo.pcx").key(key::Enter).key(key::AltN);
        chooseByKeys(m, 1, 6);  // Save Palette, declined
        m.key(key::Home);
        m.type("WO.PAL").key(key::Enter).key(key::AltN);
        test::exitWithoutSaving(m);
        if (run.run() != 0 || m.stepsLeft() != 0U)
            ::_exit(12);
        if (!run.toldUser("File exists - Overwrite?", 4))
            ::_exit(13);
        ::_exit(run.state.document->fileName().empty() ? 0 : 14);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no ordinary user, 11: readable, 12: script, 13: not asked, 14: renamed";
    for (const char* name : { "WO.PCX", "WO.PAL" }) {
        ::chmod(name, 0644);
        EXPECT_TRUE(readText(name) == "write only") << name << " was overwritten";
    }
}

// A link that leads to no file yet is a name in the folder like any other:
// Save As and Save Palette ask before writing through it, and only Yes makes
// the file it leads to (the link stays).
TEST_F(SaveExit, DanglingLinksAreAskedAbout)
{
    std::filesystem::create_directory("elsewhere");
    for (int item : { 4, 6 }) {
        for (uint16_t answer : { key::AltN, key::AltY }) {
            SCOPED_TRACE(std::to_string(item) + (answer == key::AltY ? " yes" : " no"));
            std::filesystem::remove("elsewhere/NEW.PCX");
            std::filesystem::remove("LINK.PCX");
            std::filesystem::create_symlink("elsewhere/NEW.PCX", "LINK.PCX");
            HeadlessMachine m;
            EditorRun run(m);
            chooseByKeys(m, 1, item);
            test::clearField(m);
            m.type("LINK.PCX").key(key::Enter).key(answer);
            test::exitWithoutSaving(m);
            ASSERT_EQ(run.run(), 0);
            EXPECT_EQ(m.stepsLeft(), 0U);
            EXPECT_TRUE(run.toldUser("File exists - Overwrite?", 4));
            EXPECT_EQ(std::filesystem::exists("elsewhere/NEW.PCX"), answer == key::AltY);
            EXPECT_TRUE(std::filesystem::is_symlink("LINK.PCX"));
        }
    }
}

// A name of blanks only names no file, as an empty one: both saves refuse it
// and write nothing, and after Save As a later Save asks for a name again.
TEST_F(SaveExit, BlankNamesAreRefusedAsEmptyOnes)
{
    const std::vector<std::string> before = filesHere();
    for (const char* name : { "", " ", "   " }) {
        for (int item : { 4, 6 }) {
            SCOPED_TRACE("'" + std::string(name) + "' " + std::to_string(item));
            HeadlessMachine m;
            EditorRun run(m);
            chooseByKeys(m, 1, item);
            test::clearField(m);
            m.type(name).key(key::Enter);
            m.key(key::Enter);  // OK on the message
            if (item == 4) {
                chooseByKeys(m, 1, 3);  // Save: asks for a name
                test::clearField(m);
                m.type("NAMED.PCX").key(key::Enter);
            }
            test::exitWithoutSaving(m);
            ASSERT_EQ(run.run(), 0);
            EXPECT_EQ(m.stepsLeft(), 0U);
            EXPECT_TRUE(run.toldUser("Can't open file", 4));
            std::vector<std::string> after = before;
            // The sheet saved at last, with its settings file.
            if (item == 4)
                after.insert(after.end(), { "NAMED.PCX", "NAMED.PCX.bitpaint" });
            std::sort(after.begin(), after.end());
            EXPECT_EQ(filesHere(), after);
            std::filesystem::remove("NAMED.PCX");
            std::filesystem::remove("NAMED.PCX.bitpaint");
        }
    }
}

}  // namespace
}  // namespace bp::shell
