// Recovery of unsaved work through the real command loop: a run whose script
// stops in the middle leaves its journal as a program that died would; the
// next run offers it ("Recover unsaved work?" with the file name) and Yes
// brings the set back byte for byte, No removes it; several come newest
// first; a damaged one is moved aside; Exit and answered close requests leave
// no journal; a second program keeps its own; a journal that cannot be
// written is told once while editing goes on.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "EditorHarness.h"
#include "SetState.h"
#include "doc/Document.h"
#include "doc/JournalFormat.h"
#include "doc/JournalWriter.h"
#include "platform/KeyCodes.h"
#include "platform/JournalFiles.h"
#include "platform/ProcessNames.h"
#include "shell/Recovery.h"
#include "support/FileBytes.h"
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
    enum class Blocked { NoFolder, FullDisk, LinkedFolder };
    for (const Blocked blocked : { Blocked::NoFolder, Blocked::FullDisk, Blocked::LinkedFolder }) {
        SCOPED_TRACE(static_cast<int>(blocked));
        bp::test::TempFolder here;
        here.copyDataFiles();
        if (blocked == Blocked::NoFolder)
            std::ofstream(JournalFolder::kFolderName) << "a file where the folder would be";
        // A recovery folder that is a link to another is not written through.
        if (blocked == Blocked::LinkedFolder) {
            fs::create_directory("elsewhere");
            fs::create_directory_symlink("elsewhere", JournalFolder::kFolderName);
        }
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
            test::FileSizeLimit limit(blocked == Blocked::FullDisk ? 5000 : RLIM_INFINITY);
            code = run.run();
        }
        ASSERT_EQ(code, 0);
        EXPECT_EQ(m.stepsLeft(), 0U) << "one message only";
        EXPECT_TRUE(run.toldUser("Can't write journal", 4));
        const uint8_t* sprite = run.state.document->sprites().frame(0);
        EXPECT_EQ(sprite[1 * 24 + 1], 30);
        EXPECT_EQ(sprite[1 * 24 + 2], 30);
        if (blocked == Blocked::LinkedFolder) {
            EXPECT_TRUE(fs::is_empty("elsewhere")) << "nothing was written through the link";
            EXPECT_TRUE(fs::is_symlink(JournalFolder::kFolderName));
        }
    }
}

// The journal a program left in a folder that is now a link to the recovery
// folder's place is not read through the link: nothing is offered, and the
// journal stays as it was.
TEST_F(Recovery, NothingIsOfferedFromALinkedFolder)
{
    dieAfterEdits("HERO.PCX", 40);
    fs::rename(JournalFolder::kFolderName, "elsewhere");
    fs::create_directory_symlink("elsewhere", JournalFolder::kFolderName);
    const std::size_t before = journalsHere().size();
    ASSERT_EQ(before, 1U);
    HeadlessMachine m;
    EditorRun run(m);
    test::exitWithoutSaving(m);
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(m.stepsLeft(), 0U) << "no question came";
    EXPECT_FALSE(run.toldUser("Recover unsaved work? HERO.PCX", 1));
    EXPECT_EQ(journalsHere().size(), 1U);
    EXPECT_EQ(journalsHere()[0].extension(), JournalFolder::kSuffix);
}

// Edits undone back to the set as its file has it (the title without "*")
// leave nothing to recover: a program that dies then leaves no journal.
TEST_F(Recovery, NothingIsOfferedForASetUndoneBackToItsFile)
{
    for (const bool named : { true, false }) {
        SCOPED_TRACE(named ? "saved as HERO.PCX" : "a new set");
        {
            HeadlessMachine m;
            EditorRun run(m);
            run.keepJournal = true;
            if (named)
                saveAs(m, "HERO.PCX");
            test::pickColour(m, 40);
            test::paintCell(m, 1, 2);
            test::paintCell(m, 5, 5);
            m.idle(3);
            m.key(platform::key::CtrlZ).key(platform::key::CtrlZ);
            m.idle(3);
            bool journalled = false;
            run.recorder().onPoll = [&] { journalled = journalled || !journalsHere().empty(); };
            EXPECT_THROW(run.run(), platform::ScriptExhausted);
            EXPECT_TRUE(journalled) << "the edits were journalled";
            EXPECT_FALSE(run.state.document->history().isModified());
        }
        EXPECT_TRUE(JournalFolder().leftovers().empty());
        HeadlessMachine m;
        EditorRun run(m);
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(m.stepsLeft(), 0U) << "no question came";
        EXPECT_FALSE(run.toldUser(recoveryQuestion(named ? "HERO.PCX" : ""), 1));
    }
}

// Where each record of a journal begins, the snapshot first.
std::vector<std::size_t> recordStarts(const std::vector<uint8_t>& bytes)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = doc::journal::kMark.size(); at + doc::journal::kRecordHead <= bytes.size();) {
        starts.push_back(at);
        at += doc::journal::kRecordHead
            + (bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::size_t>(bytes[at + 3]) << 24);
    }
    return starts;
}

// A record in the middle damaged (a bit flipped, or zeroed as a power loss
// that wrote pages out of order leaves it): the set is offered as after the
// last whole record before it; either answer moves the journal aside, and
// the user is told that its end was damaged.
TEST_F(Recovery, DamageInTheMiddleOffersTheSetAsBeforeIt)
{
    struct Case {
        const char* what;
        bool flip;
        bool yes;
    };
    for (const Case c : { Case { "a bit flipped, Yes", true, true }, Case { "a record zeroed, Yes", false, true },
                          Case { "a bit flipped, No", true, false } }) {
        SCOPED_TRACE(c.what);
        bp::test::TempFolder here;
        here.copyDataFiles();
        const SetState died = dieAfterEdits("HERO.PCX", 40);
        const fs::path journal = journalsHere().at(0);
        std::vector<uint8_t> bytes = bp::test::readBytes(journal);
        const std::vector<std::size_t> starts = recordStarts(bytes);
        ASSERT_GE(starts.size(), 6U);
        // The second record after the snapshot (Invert, which the end keeps).
        const std::size_t damaged = starts[2];
        const doc::journal::Contents before =
            doc::journal::read(std::span<const uint8_t>(bytes.data(), damaged));
        ASSERT_TRUE(before.document);
        const SetState expected = SetState::of(*before.document);
        ASSERT_FALSE(expected == died);
        if (c.flip)
            bytes[damaged + doc::journal::kRecordHead + 2] ^= 0x10;
        else
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(damaged),
                      bytes.begin() + static_cast<std::ptrdiff_t>(starts[3]), 0);
        bp::test::writeBytes(journal, bytes);

        HeadlessMachine m;
        EditorRun run(m);
        m.key(c.yes ? platform::key::Enter : kAltN);
        m.idle().key(platform::key::Enter);  // OK to the message
        SetState shown;
        run.recorder().onPoll = [&] { shown = SetState::of(*run.state.document); };
        m.idle();
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(m.stepsLeft(), 0U);
        EXPECT_TRUE(run.toldUser("Recover unsaved work? HERO.PCX", 1));
        EXPECT_TRUE(run.toldUser("Journal end damaged - moved aside", 4));
        EXPECT_EQ(shown == expected, c.yes);
        fs::path aside = journal;
        aside += ".damaged";
        EXPECT_TRUE(fs::exists(aside)) << "the damaged journal is kept";
        EXPECT_EQ(bp::test::readBytes(aside), bytes);
        EXPECT_FALSE(fs::exists(journal));
    }
}

// The peak of resident memory in a child process that runs `work`, less what
// it held when it began; the work's result is the child's exit code.
long peakGrowthKb(const std::function<int()>& work, int& result)
{
    int report[2];
    if (::pipe(report) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        rusage start {};
        ::getrusage(RUSAGE_SELF, &start);
        const int code = work();
        rusage end {};
        ::getrusage(RUSAGE_SELF, &end);
        const long growth = end.ru_maxrss - start.ru_maxrss;
        (void)!::write(report[1], &growth, sizeof growth);
        ::_exit(code);
    }
    ::close(report[1]);
    long growth = -1;
    if (::read(report[0], &growth, sizeof growth) != sizeof growth)
        growth = -1;
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return growth;
}

// A whole journal followed by zeros (the tail a crash leaves when the disk
// had not written it yet) is read record by record: within the longest
// journal the program writes, the set is offered with little memory; far
// beyond it, the journal is damaged and never read.
TEST_F(Recovery, AHugeJournalIsReadRecordByRecordOrToldDamaged)
{
    struct Case {
        const char* what;
        uint64_t zeros;
        bool offered;
    };
    for (const Case c : { Case { "256 MiB of zeros", 256ULL << 20, true }, Case { "1 GiB of zeros", 1ULL << 30, false } }) {
        SCOPED_TRACE(c.what);
        bp::test::TempFolder here;
        here.copyDataFiles();
        const SetState died = dieAfterEdits("HERO.PCX", 40);
        // Named as the journal of a process that has ended: the child that
        // reads it is not this process, whose journals it would leave alone.
        const fs::path journal = fs::path(JournalFolder::kFolderName)
            / (platform::hostTag() + "." + std::to_string(bp::test::endedProcess()) + ".1" + JournalFolder::kSuffix);
        fs::rename(journalsHere().at(0), journal);
        // A sparse file: the zeros take no room on the disk.
        fs::resize_file(journal, fs::file_size(journal) + c.zeros);
        int result = -1;
        const long growthKb = peakGrowthKb(
            [&] {
                HeadlessMachine m;
                EditorRun run(m);
                m.key(platform::key::Enter);  // Yes, or OK to the message
                SetState shown;
                run.recorder().onPoll = [&] { shown = SetState::of(*run.state.document); };
                m.idle();
                test::exitWithoutSaving(m);
                if (run.run() != 0 || m.stepsLeft() != 0)
                    return 1;
                const bool offered = run.toldUser("Recover unsaved work? HERO.PCX", 1);
                const bool damaged = run.toldUser("Journal is corrupt - moved aside", 4);
                if (offered != c.offered || damaged == c.offered)
                    return 2;
                return offered && !(shown == died) ? 3 : 0;
            },
            result);
        EXPECT_EQ(result, 0) << "1: the run, 2: the offer or message, 3: the set recovered";
        EXPECT_GE(growthKb, 0);
        EXPECT_LT(growthKb, 64 * 1024) << "kB of memory while the journal was read";
        fs::path aside = journal;
        aside += ".damaged";
        EXPECT_EQ(fs::exists(aside), !c.offered);
    }
}

// Many whole-sprite steps through the command loop (Invert of a 64 x 64
// sprite, again and again): the journal stays within a small multiple of the
// bytes the history holds, and a kill still leaves the set for recovery.
TEST_F(Recovery, TheJournalStaysWithinAMultipleOfTheHistory)
{
    constexpr int kInverts = 1000;
    uintmax_t largest = 0;
    std::size_t historyBytes = 0;
    SetState died;
    {
        HeadlessMachine m;
        EditorRun run(m);
        run.keepJournal = true;
        // New: 64 x 64, 4 sprites.
        chooseByKeys(m, 1, 2);
        for (int field = 0; field < 3; ++field) {
            if (field > 0)
                m.key(platform::key::Tab);
            m.key(platform::key::Home).key(platform::key::Delete).key(platform::key::Delete).type(field == 2 ? "4" : "64");
        }
        m.key(platform::key::Enter).idle();
        for (int n = 0; n < kInverts; ++n)
            chooseByKeys(m, 2, 10);
        m.idle(3);
        run.recorder().onPoll = [&] {
            for (const fs::path& path : journalsHere())
                largest = std::max(largest, fs::file_size(path));
        };
        EXPECT_THROW(run.run(), platform::ScriptExhausted);
        ASSERT_EQ(run.state.document->spriteWidth(), 64);
        historyBytes = run.state.document->history().bytesKept();
        died = SetState::of(*run.state.document);
    }
    ASSERT_GT(historyBytes, 2000000U) << "the history is full of whole-sprite steps";
    EXPECT_LT(largest, 3 * historyBytes) << "the journal's largest size against the history's bytes";
    HeadlessMachine m;
    EditorRun run(m);
    m.key(platform::key::Enter);
    SetState shown;
    run.recorder().onPoll = [&] { shown = SetState::of(*run.state.document); };
    m.idle();
    test::exitWithoutSaving(m);
    ASSERT_EQ(run.run(), 0);
    EXPECT_TRUE(shown == died);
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
