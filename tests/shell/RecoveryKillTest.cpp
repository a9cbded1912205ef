// The whole program killed with SIGKILL at random moments of a seeded random
// edit script (strokes, painted keys, Bit-Map commands, Copy, Ctrl+R, Edit
// Color, undo and redo), in a child process on the headless machine; the next
// start in the same folder, answered Yes, brings back the sprites, palette,
// sizes and file name of the set after the last record the journal had
// whole, byte for byte. What the set was after each write of the journal
// comes from the same script run to its end without a kill.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "EditorHarness.h"
#include "SetState.h"
#include "doc/Document.h"
#include "doc/JournalWriter.h"
#include "platform/KeyCodes.h"
#include "platform/JournalFiles.h"
#include "shell/CommandObserver.h"
#include "shell/EditorState.h"
#include "shell/Program.h"
#include "support/FileBytes.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

namespace fs = std::filesystem;
using platform::HeadlessMachine;
using test::SetState;

// Sees the editor's state while the program runs, and the set it recovered.
class Watch final : public CommandObserver {
public:
    void loopBegins(const EditorState& state) override { editor = &state; }
    void loopEnded() override { editor = nullptr; }
    void commandBegins(Command, const EditorState&) override {}
    void commandEnded(Command, Outcome, const EditorState&) override {}
    void recoveryOffered(bool taken, const EditorState& state) override
    {
        ++offers;
        if (taken)
            recovered = SetState::of(*state.document);
    }
    const EditorState* editor { nullptr };
    int offers { 0 };
    SetState recovered {};
};

class Watching {
public:
    explicit Watching(Watch& watch) { setCommandObserver(&watch); }
    ~Watching() { setCommandObserver(nullptr); }
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;
};

// The program's start, a Save As (the set gets its name; nothing is
// journalled until it changes), then random edits and Exit without saving.
void script(HeadlessMachine& m, uint32_t seed)
{
    std::mt19937 random(seed);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    bp::test::skipStartup(m);
    test::chooseByKeys(m, 1, 4);
    m.type("KILLED.PCX").key(platform::key::Enter);
    const test::Geometry g;
    for (int n = 0; n < 60; ++n) {
        int x = 0, y = 0;
        switch (pick(10)) {
        case 0:
        case 1: {  // a drag
            g.cellCentre(pick(24), pick(24), x, y);
            m.moveTo(x, y).press(1);
            for (int c = pick(10) + 1; c > 0; --c) {
                g.cellCentre(pick(24), pick(24), x, y);
                m.moveTo(x, y);
            }
            m.release(1).idle();
            break;
        }
        case 2:
            test::pickColour(m, 1 + pick(255));
            break;
        case 3:
            g.cellCentre(pick(24), pick(24), x, y);
            m.moveTo(x, y).key(platform::key::Space);
            break;
        case 4:
            test::chooseByKeys(m, 2, 2 + pick(9));
            break;
        case 5:
            m.key(platform::key::CtrlZ);
            break;
        case 6:
            m.key(platform::key::CtrlY);
            break;
        case 7:  // Edit Color: a component stepped, kept with OK
            test::chooseByKeys(m, 3, 1);
            m.key(pick(2) == 0 ? 'r' : 'g').key(platform::key::PgUp).key(platform::key::Enter);
            break;
        case 8:
            test::clickThumbnail(m, pick(9));
            break;
        default:
            test::paintCell(m, pick(24), pick(24));
            break;
        }
    }
    m.idle(3);
    test::exitWithoutSaving(m);
}

// The uncut run: the set after each write of the journal, by the journal's
// bytes (the journal begins again with a fresh snapshot, or after undo back
// to the saved set, so one size may stand for several sets).
std::map<bp::test::Bytes, SetState> setsByJournal(uint32_t seed, std::chrono::microseconds& editing)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    HeadlessMachine inner;
    test::ScreenRecorder machine(inner);
    script(inner, seed);
    Watch watch;
    const Watching watching(watch);
    std::map<bp::test::Bytes, SetState> sets;
    std::pair<uintmax_t, fs::file_time_type> last {};
    std::chrono::steady_clock::time_point firstWrite {};
    machine.onPoll = [&] {
        if (watch.editor == nullptr || !watch.editor->journal)
            return;
        std::error_code error;
        std::error_code timeError;
        const std::pair<uintmax_t, fs::file_time_type> now {
            fs::file_size(watch.editor->journal->path(), error),
            fs::last_write_time(watch.editor->journal->path(), timeError)
        };
        if (error || timeError || now == last)
            return;
        last = now;
        bp::test::Bytes bytes = bp::test::readBytes(watch.editor->journal->path());
        if (!sets.contains(bytes)) {
            if (sets.empty())
                firstWrite = std::chrono::steady_clock::now();
            sets[std::move(bytes)] = SetState::of(*watch.editor->document);
        }
    };
    EXPECT_EQ(runProgram(machine), 0);
    editing = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - firstWrite);
    EXPECT_EQ(inner.stepsLeft(), 0U);
    EXPECT_FALSE(fs::exists(platform::JournalFolder::kFolderName)) << "Exit leaves no journal";
    return sets;
}

bool anyJournal()
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(platform::JournalFolder::kFolderName, error))
        if (entry.path().extension() == platform::JournalFolder::kSuffix)
            return true;
    return false;
}

// The script run in a child process, killed (SIGKILL) at a random moment
// after its journal first appeared, up to `within` later. Whether the child
// had ended by itself first.
bool runAndKill(uint32_t seed, std::chrono::microseconds within, std::mt19937& random)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot start a child process");
    if (pid == 0) {
        HeadlessMachine m;
        script(m, seed);
        (void)runProgram(m);
        ::_exit(0);
    }
    int status = 0;
    bool ended = false;
    while (!anyJournal() && !ended) {
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    if (!ended) {
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, within.count())(random)));
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class RecoveryKill : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RecoveryKill, YesAfterAKillGivesTheSetAfterTheLastWholeRecord)
{
    std::chrono::microseconds editing {};
    const std::map<bp::test::Bytes, SetState> sets = setsByJournal(GetParam(), editing);
    ASSERT_GT(sets.size(), 20U) << "the script changed the set";
    std::mt19937 random(GetParam());
    int recovered = 0;
    int ended = 0;
    int cutWrites = 0;
    // The uncut run, watched at every poll, is slower than the child: the
    // window of kills narrows while children end before their kill.
    auto within = editing;
    constexpr int kRecoveries = 12;
    int round = 0;
    for (; recovered < kRecoveries && round < 8 * kRecoveries; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        bp::test::TempFolder folder;
        folder.copyDataFiles();
        const bool finished = runAndKill(GetParam(), within, random);
        ended += finished ? 1 : 0;
        within = finished ? within * 3 / 4 : within * 9 / 8;
        const std::vector<fs::path> left = platform::JournalFolder().leftovers();
        ASSERT_LE(left.size(), 1U);
        if (finished) {
            EXPECT_TRUE(left.empty()) << "the program ended with Exit";
        }
        HeadlessMachine m;
        bp::test::skipStartup(m);
        if (!left.empty())
            m.key(platform::key::Enter);  // Yes
        test::exitWithoutSaving(m);
        Watch watch;
        const Watching watching(watch);
        const bp::test::Bytes bytes = left.empty() ? bp::test::Bytes() : bp::test::readBytes(left[0]);
        ASSERT_EQ(runProgram(m), 0);
        EXPECT_EQ(m.stepsLeft(), 0U);
        EXPECT_FALSE(fs::exists(platform::JournalFolder::kFolderName)) << "nothing is left in the journals' folder";
        if (left.empty())
            continue;
        ASSERT_EQ(watch.offers, 1);
        ASSERT_FALSE(watch.recovered.name.empty());
        ++recovered;
        const auto found = sets.find(bytes);
        if (found == sets.end()) {
            // The kill cut a write of the journal (between two pages of it):
            // the set is as after the whole records before the cut, which
            // the uncut run never showed apart when one write held several.
            ++cutWrites;
            continue;
        }
        EXPECT_EQ(watch.recovered.name, "KILLED.PCX");
        EXPECT_TRUE(watch.recovered == found->second) << "the journal of " << bytes.size() << " bytes";
    }
    EXPECT_EQ(recovered, kRecoveries) << "in " << round << " rounds";
    std::printf("%d recoveries in %d rounds (%d ended before the kill); %d writes cut by the kill\n", recovered,
                round, ended, cutWrites);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RecoveryKill, ::testing::Values(11U, 12U, 13U),
                         [](const ::testing::TestParamInfo<uint32_t>& seed) {
                             return "seed" + std::to_string(seed.param);
                         });

}  // namespace
}  // namespace bp::shell
