// Recovery of unsaved work through the real command loop: a run whose script
// stops in the middle leaves its journal as a program that died would; the
// next run offers it ("Recover unsaved work?" with the file name) and Yes
// brings the set back byte for byte, No removes it; several come newest
// first; a damaged one is moved aside; Exit and answered close requests leave
// no journal; a second program keeps its own; a journal that cannot be
// written is told once while editing goes on.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "EditorHarness.h"
#include "SetState.h"
#include "doc/Document.h"
#include "doc/JournalWriter.h"
#include "platform/KeyCodes.h"
#include "platform/JournalFiles.h"
#include "shell/Recovery.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

namespace fs = std::filesystem;
using platform::HeadlessMachine;
using platform::JournalFolder;
using test::chooseByKeys;
using test::EditorRun;
constexpr uint16_t kAltN = platform::key::AltN;
constexpr uint16_t kAltY = platform::key::AltY;

using test::SetState;

std::vector<fs::path> journalsHere()
{
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(JournalFolder::kFolderName, error))
        found.push_back(entry.path());
    return found;
}

void saveAs(HeadlessMachine& m, const std::string& name)
{
    chooseByKeys(m, 1, 4);
    m.type(name).key(platform::key::Enter);
}

// Edits after a Save As: the run stops in the middle of them, as a program
// killed there; what it had done is returned.
SetState dieAfterEdits(const std::string& name, int colour)
{
    HeadlessMachine m;
    EditorRun run(m);
    run.keepJournal = true;
    saveAs(m, name);
    test::pickColour(m, colour);
    test::paintCell(m, 1, 2);
    test::paintCell(m, 5, 5);
    chooseByKeys(m, 2, 10);  // Invert
    chooseByKeys(m, 3, 1);   // Edit Color: blue up, OK
    m.key('b').key(platform::key::PgUp).key(platform::key::Enter);
    m.key(platform::key::CtrlZ).key(platform::key::CtrlZ).key(platform::key::CtrlY);
    m.idle(3);
    EXPECT_THROW(run.run(), platform::ScriptExhausted);
    return SetState::of(*run.state.document);
}

// Two programs that died, the second after the first: the first's journal
// is out of the second's way while the second runs (it would be offered).
SetState dieTwice(const std::string& first, const std::string& second)
{
    const SetState died = dieAfterEdits(first, 50);
    fs::rename(JournalFolder::kFolderName, "stash");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    dieAfterEdits(second, 60);
    for (const auto& entry : fs::directory_iterator("stash"))
        fs::rename(entry.path(), fs::path(JournalFolder::kFolderName) / entry.path().filename());
    fs::remove("stash");
    return died;
}

class Recovery : public ::testing::Test {
protected:
    void SetUp() override { folder.copyDataFiles(); }
    bp::test::TempFolder folder;
};

TEST_F(Recovery, YesBringsTheSetBackAsItWasAndExitLeavesNoJournal)
{
    const SetState died = dieAfterEdits("HERO.PCX", 40);
    ASSERT_EQ(journalsHere().size(), 1U);
    HeadlessMachine m;
    EditorRun run(m);
    SetState recovered;
    bool changed = false;
    m.key(platform::key::Enter);  // Yes, the leftmost button
    run.recorder().onPoll = [&] {
        if (recovered.name.empty() && run.state.journal) {
            recovered = SetState::of(*run.state.document);
            changed = run.state.document->history().isModified();
        }
    };
    test::exitWithoutSaving(m);
    ASSERT_EQ(run.run(), 0);
    EXPECT_TRUE(run.toldUser("Recover unsaved work? HERO.PCX", 1));
    EXPECT_EQ(recovered.name, "HERO.PCX");
    EXPECT_TRUE(recovered == died);
    EXPECT_TRUE(changed) << "a recovered set is marked as changed";
    EXPECT_FALSE(fs::exists(JournalFolder::kFolderName)) << "Exit leaves no journal";
    run.saveMessagePicture("Recover unsaved work? HERO.PCX", 1, "recovery_offer");
}

TEST_F(Recovery, NoRemovesTheJournalAndSeveralComeNewestFirst)
{
    const SetState older = dieTwice("OLDER.PCX", "NEWER.PCX");
    ASSERT_EQ(journalsHere().size(), 2U);
    HeadlessMachine m;
    EditorRun run(m);
    m.key(kAltN);                // NEWER.PCX: No
    m.key(platform::key::Enter);    // OLDER.PCX: Yes
    m.idle();
    test::exitWithoutSaving(m);
    SetState shown;
    run.recorder().onPoll = [&] { shown = SetState::of(*run.state.document); };
    ASSERT_EQ(run.run(), 0);
    EXPECT_TRUE(run.toldUser("Recover unsaved work? NEWER.PCX", 1));
    EXPECT_TRUE(run.toldUser("Recover unsaved work? OLDER.PCX", 1));
    EXPECT_TRUE(shown == older);
    EXPECT_TRUE(journalsHere().empty());
}

TEST_F(Recovery, YesLeavesTheOthersForTheNextStartAndACloseLeavesTheOneAsked)
{
    dieTwice("FIRST.PCX", "SECOND.PCX");
    {
        HeadlessMachine m;
        EditorRun run(m);
        m.key(platform::key::Enter).idle();  // SECOND.PCX: Yes; FIRST.PCX waits
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        EXPECT_FALSE(run.toldUser("Recover unsaved work? FIRST.PCX", 1));
    }
    ASSERT_EQ(journalsHere().size(), 1U);
    {
        // A close request is no answer: the question goes, "Save File?" comes.
        HeadlessMachine m;
        EditorRun run(m);
        m.closeRequest().idle().key(kAltN);
        ASSERT_EQ(run.run(), 0);
        EXPECT_TRUE(run.toldUser("Recover unsaved work? FIRST.PCX", 1));
        EXPECT_EQ(m.stepsLeft(), 0U);
    }
    EXPECT_EQ(journalsHere().size(), 1U) << "the journal asked about stays for the next start";
}

TEST_F(Recovery, ADamagedJournalIsToldOnceAndMovedAside)
{
    fs::create_directory(JournalFolder::kFolderName);
    const fs::path name = JournalFolder().freshName();
    std::ofstream(name, std::ios::binary) << "BPJOURN1 but nothing of a journal after it";
    for (int start = 0; start < 2; ++start) {
        HeadlessMachine m;
        EditorRun run(m);
        if (start == 0)
            m.key(platform::key::Enter);
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(run.toldUser("Journal is corrupt - moved aside", 4), start == 0);
        EXPECT_EQ(m.stepsLeft(), 0U);
    }
    fs::path aside = name;
    aside += ".damaged";
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_FALSE(fs::exists(name));
}

TEST_F(Recovery, ExitAndAnsweredCloseRequestsLeaveNoJournal)
{
    struct Case {
        const char* what;
        void (*end)(HeadlessMachine&);
    };
    const Case cases[] = {
        { "Exit, not saved", [](HeadlessMachine& m) { test::exitWithoutSaving(m); } },
        { "Exit, saved", [](HeadlessMachine& m) { m.key(platform::key::AltX).key(kAltY).type("END.PCX").key(platform::key::Enter); } },
        { "a close request answered No", [](HeadlessMachine& m) { m.closeRequest().idle().key(kAltN); } },
        { "a close request in a dialog", [](HeadlessMachine& m) { chooseByKeys(m, 2, 1); m.idle().closeRequest().idle().key(kAltN); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessMachine m;
        EditorRun run(m);
        test::pickColour(m, 12);
        test::paintCell(m, 3, 3);
        m.idle();
        bool journalled = false;
        run.recorder().onPoll = [&] { journalled = journalled || !journalsHere().empty(); };
        c.end(m);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(m.stepsLeft(), 0U);
        EXPECT_TRUE(journalled);
        EXPECT_FALSE(fs::exists(JournalFolder::kFolderName));
    }
}

// A program still running in the folder keeps its journal: the second one is
// offered nothing, and both journals are there while both run.
TEST_F(Recovery, ASecondProgramInTheFolderKeepsItsOwnJournal)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        ::close(ready[0]);
        HeadlessMachine m;
        EditorRun run(m);
        test::pickColour(m, 12);
        test::paintCell(m, 2, 2);
        m.idle();
        run.recorder().onPoll = [&] {
            if (ready[1] >= 0 && !journalsHere().empty()) {
                (void)!::write(ready[1], "r", 1);
                ::close(ready[1]);
                ready[1] = -1;
            }
        };
        m.setIdleWhenExhausted(true);
        (void)run.run();
        ::_exit(0);
    }
    ::close(ready[1]);
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::close(ready[0]);
    {
        HeadlessMachine m;
        EditorRun run(m);
        test::pickColour(m, 13);
        test::paintCell(m, 4, 4);
        m.idle();
        std::size_t both = 0;
        run.recorder().onPoll = [&] { both = std::max(both, journalsHere().size()); };
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        EXPECT_FALSE(run.toldUser("Recover unsaved work? (unnamed)", 1));
        EXPECT_EQ(both, 2U);
    }
    EXPECT_EQ(journalsHere().size(), 1U) << "the first program's journal stays";
    ::kill(first, SIGKILL);
    int status = 0;
    ::waitpid(first, &status, 0);
    // Gone, it is a leftover.
    EXPECT_EQ(JournalFolder().leftovers().size(), 1U);
}

TEST_F(Recovery, AJournalThatCannotBeWrittenIsToldOnceAndEditingGoesOn)
{
    for (const bool fullDisk : { false, true }) {
        SCOPED_TRACE(fullDisk ? "full disk" : "no folder");
        bp::test::TempFolder here;
        here.copyDataFiles();
        if (!fullDisk)
            std::ofstream(JournalFolder::kFolderName) << "a file where the folder would be";
        HeadlessMachine m;
        EditorRun run(m);
        test::pickColour(m, 30);
        test::paintCell(m, 1, 1);
        m.idle().key(platform::key::Enter);  // OK to the message
        test::paintCell(m, 2, 1);
        m.idle(3);
        test::exitWithoutSaving(m);
        int code = 0;
        {
            test::FileSizeLimit limit(fullDisk ? 5000 : RLIM_INFINITY);
            code = run.run();
        }
        ASSERT_EQ(code, 0);
        EXPECT_EQ(m.stepsLeft(), 0U) << "one message only";
        EXPECT_TRUE(run.toldUser("Can't write journal", 4));
        const uint8_t* sprite = run.state.document->sprites().frame(0);
        EXPECT_EQ(sprite[1 * 24 + 1], 30);
        EXPECT_EQ(sprite[1 * 24 + 2], 30);
    }
}

TEST(RecoveryQuestion, ShowsTheFileNameCutToTheBox)
{
    EXPECT_EQ(recoveryQuestion("HERO.PCX"), "Recover unsaved work? HERO.PCX");
    EXPECT_EQ(recoveryQuestion("../sets/HERO.PCX"), "Recover unsaved work? HERO.PCX");
    EXPECT_EQ(recoveryQuestion(""), "Recover unsaved work? (unnamed)");
    EXPECT_EQ(recoveryQuestion("AVERYLONGNAME.PCX"), "Recover unsaved work? ...GNAME.PCX");
}

}  // namespace
}  // namespace bp::shell
