// K in the editor: the colour table cycles the set's ranges while the program
// goes on, Save keeps the unrotated palette byte for byte, K again puts the
// colours back exactly, and a range over the interface's entries is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "EditorHarness.h"
#include "doc/Document.h"
#include "files/PcxImage.h"
#include "files/SheetSettings.h"
#include "platform/KeyCodes.h"
#include "support/CaseNames.h"
#include "support/FileBytes.h"
#include "support/TestSupport.h"
#include "ui/Colours.h"

namespace bp::shell {
namespace {

namespace key = platform::key;
using platform::HeadlessMachine;
using test::EditorRun;
using Table = std::array<uint8_t, 768>;

// A sheet whose entries 16 to 31 are sixteen colours of their own.
void writeSheet(const std::vector<gfx::CycleRange>& cycles)
{
    files::PcxImage sheet;
    ASSERT_EQ(sheet.makeBlank(), files::PcxResult::Ok);
    for (int i = 0; i < 64000; ++i)
        sheet.pixels()[i] = static_cast<uint8_t>(16 + i % 16);
    for (int e = 16; e < 32; ++e) {
        sheet.palette()[e * 3] = static_cast<uint8_t>(e * 2);
        sheet.palette()[e * 3 + 1] = static_cast<uint8_t>(63 - e);
        sheet.palette()[e * 3 + 2] = static_cast<uint8_t>(e);
    }
    ASSERT_EQ(sheet.save("HERO.PCX"), files::PcxResult::Ok);
    files::SheetSettings settings { 24, 24, 10, {} };
    settings.cycles = cycles;
    ASSERT_TRUE(files::writeSheetSettings("HERO.PCX", settings));
}

// How far entries 16..31 of `shown` are turned from `palette` (forward), or -1
// for no turn of it.
int turnOf(const Table& shown, const uint8_t* palette)
{
    for (int offset = 0; offset < 16; ++offset) {
        bool all = true;
        for (int k = 0; k < 16 && all; ++k)
            all = std::memcmp(&shown[static_cast<std::size_t>(16 + k) * 3], palette + (16 + (k - offset + 16) % 16) * 3, 3) == 0;
        if (all)
            return offset;
    }
    return -1;
}

// File > Open of HERO.PCX, which takes its settings.
void openHero(HeadlessMachine& m)
{
    test::chooseByKeys(m, 1, 1);
    test::clearField(m);
    m.type("HERO.PCX").key(key::Enter);
}

// Whether some screen of the run showed `message` as a message, on any row.
bool told(EditorRun& run, const std::string& message)
{
    for (const auto& screen : run.recorder().screens())
        for (int y = 0; y < 200; ++y)
            if (test::ScreenRecorder::holdsText(screen.data(), run.state.font, message, ui::kMessageColour, y))
                return true;
    return false;
}

class ColourCyclingFlow : public ::testing::Test {
protected:
    void SetUp() override { folder.copyDataFiles(); }
    bp::test::TempFolder folder;
    HeadlessMachine machine;
};

TEST_F(ColourCyclingFlow, CyclesWhileTheProgramGoesOnSavesUnrotatedAndStopsExactly)
{
    writeSheet({ { 16, 31, 4000, gfx::CycleDirection::Forward, true } });
    const bp::test::Bytes before = bp::test::readBytes("HERO.PCX");
    EditorRun run(machine);
    test::ScreenMarks marks(machine);
    std::vector<Table> shown;
    openHero(machine);
    machine.key(key::LowerK);
    // A quarter of a second between looks: four steps a second, one step each.
    for (int i = 0; i < 5; ++i) {
        machine.idle();
        marks.at([&] {
            shown.push_back(machine.colours());
            machine.wait(250'000);
        });
    }
    machine.key(key::CtrlS).idle();
    machine.key(key::LowerK).idle();
    Table stopped {};
    marks.at([&] { stopped = machine.colours(); });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    const uint8_t* palette = run.state.document->palette();
    ASSERT_EQ(shown.size(), 5U);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE("look " + std::to_string(i));
        EXPECT_EQ(std::memcmp(shown[i].data(), palette, 16 * 3), 0) << "entries below the range stay";
        EXPECT_EQ(std::memcmp(shown[i].data() + 32 * 3, palette + 32 * 3, (256 - 32) * 3), 0) << "entries above stay";
        const int turn = turnOf(shown[i], palette);
        ASSERT_GE(turn, 0);
        if (i > 0) {
            EXPECT_EQ(turn, (turnOf(shown[i - 1], palette) + 1) % 16);
        }
    }
    EXPECT_EQ(std::memcmp(stopped.data(), palette, 768), 0) << "K again puts the palette back";
    const bp::test::Bytes after = bp::test::readBytes("HERO.PCX");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(after.end() - 769, after.end(), before.end() - 769)) << "the saved palette is unrotated";
    files::SheetSettings saved;
    ASSERT_EQ(files::readSheetSettings("HERO.PCX", saved), files::SettingsRead::Ok);
    EXPECT_EQ(saved.cycles, (std::vector<gfx::CycleRange> { { 16, 31, 4000, gfx::CycleDirection::Forward, true } }));
}

struct Refusal {
    const char* what;
    std::vector<gfx::CycleRange> cycles;
    const char* message;
};

class CyclingRefused : public ColourCyclingFlow, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CyclingRefused, TellsWhyAndLeavesTheColoursAlone)
{
    writeSheet(GetParam().cycles);
    EditorRun run(machine);
    openHero(machine);
    machine.key(key::LowerK).idle(2).key(key::Enter).idle();
    test::ScreenMarks marks(machine);
    Table after {};
    marks.at([&] { machine.wait(2'000'000); });
    machine.idle(2);
    marks.at([&] { after = machine.colours(); });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);
    EXPECT_TRUE(told(run, GetParam().message)) << GetParam().message;
    EXPECT_EQ(std::memcmp(after.data(), run.state.document->palette(), 768), 0);
    EXPECT_FALSE(run.state.cycling);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, CyclingRefused,
    ::testing::Values(Refusal { "none", {}, "No colour cycles" },
                      Refusal { "only off", { { 16, 31, 4000, gfx::CycleDirection::Forward, false } }, "No colour cycles" },
                      Refusal { "over the text colours", { { 10, 31, 4000, gfx::CycleDirection::Forward, true } },
                                "Cycle range on interface colours" },
                      Refusal { "over the highlight", { { 240, 250, 1000, gfx::CycleDirection::PingPong, true } },
                                "Cycle range on interface colours" }),
    [](const auto& param) { return bp::test::namePart(param.param.what); });

}  // namespace
}  // namespace bp::shell

namespace bp::shell {
namespace {

// Shift+K's form, its first row typed field by field, then OK.
void typeRow(HeadlessMachine& m, const std::array<const char*, 5>& fields)
{
    m.key(key::UpperK).idle();
    for (const char* field : fields)
        m.type(field).key(key::Tab);
    m.key(key::Enter).idle();
}

TEST_F(ColourCyclingFlow, TheRangesFormKeepsRightRowsAndSavesThem)
{
    EditorRun run(machine);
    typeRow(machine, { "16", "31", "2.5", "pingpong", "" });
    machine.key(key::UpperK).idle().key(key::Tab).key(key::Tab).key(key::Tab).key(key::Tab);
    machine.key(key::Home).key(key::Delete).key(key::Delete).key(key::Delete).type("no").key(key::Enter).idle();
    test::chooseByKeys(machine, 1, 4);
    machine.type("CYC.PCX").key(key::Enter).idle();
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);
    const std::vector<gfx::CycleRange> kept { { 16, 31, 2500, gfx::CycleDirection::PingPong, false } };
    EXPECT_EQ(run.state.document->cycles(), kept);
    files::SheetSettings saved;
    ASSERT_EQ(files::readSheetSettings("CYC.PCX", saved), files::SettingsRead::Ok);
    EXPECT_EQ(saved.cycles, kept);
}

struct BadRow {
    const char* what;
    std::array<const char*, 5> fields;
    const char* message;
};

class CyclesFormRefuses : public ColourCyclingFlow, public ::testing::WithParamInterface<BadRow> {};

TEST_P(CyclesFormRefuses, ARowThatIsNotRightAndKeepsTheRanges)
{
    EditorRun run(machine);
    typeRow(machine, GetParam().fields);
    machine.key(key::Enter).idle().key(key::Esc).idle();
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);
    EXPECT_TRUE(told(run, GetParam().message)) << GetParam().message;
    EXPECT_TRUE(run.state.document->cycles().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CyclesFormRefuses,
    ::testing::Values(BadRow { "backwards", { "31", "16", "2", "", "" }, "Bad cycle entries" },
                      BadRow { "past the palette", { "16", "256", "2", "", "" }, "Bad cycle entries" },
                      BadRow { "no speed", { "16", "31", "0", "", "" }, "Bad cycle speed" },
                      BadRow { "way unknown", { "16", "31", "2", "round", "" }, "Bad cycle way" },
                      BadRow { "on neither yes nor no", { "16", "31", "2", "", "off" }, "Bad cycle on" },
                      BadRow { "over the interface", { "0", "31", "2", "", "" }, "Cycle range on interface colours" }),
    [](const auto& param) { return bp::test::namePart(param.param.what); });

}  // namespace
}  // namespace bp::shell

namespace bp::shell {
namespace {

// A program that dies after Shift+K's form took a range since the last save
// leaves the range in its journal, and the one that recovers it has it.
TEST_F(ColourCyclingFlow, RangesMadeAfterTheLastSaveAreRecoveredFromTheJournal)
{
    {
        HeadlessMachine m;
        EditorRun run(m);
        run.keepJournal = true;
        test::chooseByKeys(m, 1, 4);
        m.type("HERO.PCX").key(key::Enter);
        typeRow(m, { "100", "120", "7.25", "reverse", "" });
        m.idle(3);
        EXPECT_THROW(run.run(), platform::ScriptExhausted);
    }
    files::SheetSettings saved;
    ASSERT_EQ(files::readSheetSettings("HERO.PCX", saved), files::SettingsRead::Ok);
    EXPECT_TRUE(saved.cycles.empty()) << "made after the save";
    HeadlessMachine m;
    EditorRun run(m);
    m.key(key::Enter);  // "Recover unsaved work?": Yes
    test::exitWithoutSaving(m);
    ASSERT_EQ(run.run(), 0);
    EXPECT_TRUE(run.toldUser("Recover unsaved work? HERO.PCX", 1));
    EXPECT_EQ(run.state.document->cycles(),
              (std::vector<gfx::CycleRange> { { 100, 120, 7250, gfx::CycleDirection::Backward, true } }));
}

}  // namespace
}  // namespace bp::shell

namespace bp::shell {
namespace {

// Shift+K's form with its first row typed afresh (each field emptied first),
// then OK.
void setFirstRow(HeadlessMachine& m, const std::array<const char*, 5>& fields)
{
    m.key(key::UpperK).idle();
    for (const char* field : fields) {
        m.key(key::Home);
        for (int i = 0; i < 8; ++i)
            m.key(key::Delete);
        m.type(field).key(key::Tab);
    }
    m.key(key::Enter).idle();
}

constexpr gfx::CycleRange kFirst { 16, 31, 2500, gfx::CycleDirection::PingPong, true };
constexpr gfx::CycleRange kSecond { 40, 47, 1000, gfx::CycleDirection::Backward, false };

// One thing the user does: a row typed in the form ("first", "second"), the
// form taken unchanged ("same"), a cell painted ("paint"), Ctrl+Z, Ctrl+Y, or
// the program killed and the next one recovering its journal ("kill").
void act(HeadlessMachine& m, std::string_view step)
{
    if (step == "first")
        setFirstRow(m, { "16", "31", "2.5", "pingpong", "" });
    else if (step == "second")
        setFirstRow(m, { "40", "47", "1", "reverse", "no" });
    else if (step == "same")
        m.key(key::UpperK).idle().key(key::Enter).idle();
    else if (step == "paint") {
        test::pickColour(m, 20);
        test::paintCell(m, 3, 3);
    } else if (step == "Z")
        m.key(key::CtrlZ).idle();
    else if (step == "Y")
        m.key(key::CtrlY).idle();
    else
        FAIL() << "no such step " << step;
}

struct RangeUndo {
    const char* what;
    std::vector<std::string_view> steps;
    std::vector<gfx::CycleRange> ranges;  // at the end
    bool modified;                        // the set differs from its file then
};

class CycleRangesUndo : public ColourCyclingFlow, public ::testing::WithParamInterface<RangeUndo> {};

// An OK of the form that changed the ranges is one step of the history:
// Ctrl+Z puts the ranges before it back, Ctrl+Y brings it again, among the
// other steps, and a program that recovers the journal of one that was
// killed has the same history.
TEST_P(CycleRangesUndo, AnOkThatChangedTheRangesIsOneStep)
{
    const std::vector<std::string_view>& steps = GetParam().steps;
    const auto kill = std::find(steps.begin(), steps.end(), "kill");
    const bool recovering = kill != steps.end();
    if (recovering) {
        HeadlessMachine m;
        EditorRun run(m);
        run.keepJournal = true;
        std::for_each(steps.begin(), kill, [&](std::string_view step) { act(m, step); });
        m.idle(3);
        EXPECT_THROW(run.run(), platform::ScriptExhausted);
    }
    EditorRun run(machine);
    if (recovering)
        machine.key(key::Enter);  // "Recover unsaved work?": Yes
    std::for_each(recovering ? kill + 1 : steps.begin(), steps.end(), [&](std::string_view step) { act(machine, step); });
    machine.idle();
    test::ScreenMarks marks(machine);
    bool modified = false;
    std::vector<gfx::CycleRange> ranges;
    marks.at([&] {
        modified = run.state.document->history().isModified();
        ranges = run.state.document->cycles();
    });
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);
    if (recovering) {
        EXPECT_TRUE(run.toldUser("Recover unsaved work? (unnamed)", 1));
    }
    EXPECT_EQ(ranges, GetParam().ranges);
    EXPECT_EQ(modified, GetParam().modified);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CycleRangesUndo,
    ::testing::Values(RangeUndo { "the last undone", { "first", "second", "Z" }, { kFirst }, true },
                      RangeUndo { "both undone back to the file", { "first", "second", "Z", "Z" }, {}, false },
                      RangeUndo { "one redone", { "first", "second", "Z", "Z", "Y" }, { kFirst }, true },
                      RangeUndo { "both redone", { "first", "second", "Z", "Z", "Y", "Y" }, { kSecond }, true },
                      RangeUndo { "an unchanged OK is no step", { "first", "same", "Z" }, {}, false },
                      RangeUndo { "a stroke after them undone first", { "first", "paint", "Z" }, { kFirst }, true },
                      RangeUndo { "a stroke after them, both undone", { "first", "paint", "Z", "Z" }, {}, false },
                      RangeUndo { "a new edit drops the redo", { "first", "Z", "second", "Y" }, { kSecond }, true },
                      RangeUndo { "recovered as they were", { "first", "second", "Z", "kill" }, { kFirst }, true },
                      RangeUndo { "recovered with the redo", { "first", "second", "Z", "kill", "Y" }, { kSecond }, true },
                      RangeUndo { "recovered with the undo", { "first", "second", "kill", "Z", "Z" }, {}, true }),
    [](const auto& param) { return bp::test::namePart(param.param.what); });

}  // namespace
}  // namespace bp::shell
