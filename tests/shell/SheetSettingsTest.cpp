// The settings file beside a sheet through the editor: Save and Save As write
// it, Open's fields and the command line take the sizes from it, a damaged
// one is told and ignored, and a failed write says so and keeps the sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "doc/Document.h"
#include "files/PcxImage.h"
#include "files/SheetSettings.h"
#include "platform/KeyCodes.h"
#include "platform/headless/HeadlessMachine.h"
#include "shell/CommandLine.h"
#include "shell/Forms.h"
#include "support/TestSupport.h"
#include "ui/Colours.h"

namespace bp::shell {
namespace {

namespace key = platform::key;

using platform::HeadlessMachine;
using test::chooseByKeys;
using test::EditorRun;
using test::ScreenMarks;

// A sheet whose every pixel differs from its neighbours, so that any other
// cut gives other sprites.
void writeNoiseSheet(const std::string& name)
{
    files::PcxImage sheet;
    // A failed ASSERT here leaves just this helper; the calling test goes on, so a later failure
    // to open the sheet may have its cause here.
    ASSERT_EQ(sheet.makeBlank(), files::PcxResult::Ok);
    // The 64000 pixels are 320 x 200, row by row, and i / 320 is the row. Pixel 0 holds 0, its
    // right neighbour 7 and the one below 2253 % 251 = 245. The remainder stays within 0 to 250,
    // so it fits a byte.
    for (int i = 0; i < 64000; ++i)
        sheet.pixels()[i] = static_cast<uint8_t>((i * 7 + i / 320 * 13) % 251);
    ASSERT_EQ(sheet.save(name), files::PcxResult::Ok);
}

// Whether the editor holds the sheet `name` cut into count sprites of width x height.
void expectCut(const EditorState& state, const std::string& name, int16_t width, int16_t height, int16_t count)
{
    const doc::Document& document = *state.document;
    // The sizes are checked with ASSERT before the frames are compared: frameBytes() comes from
    // the expected document, and with other sizes the comparison could read past the editor's
    // frames.
    ASSERT_EQ(document.spriteWidth(), width);
    ASSERT_EQ(document.spriteHeight(), height);
    ASSERT_EQ(document.spriteCount(), count);
    EXPECT_EQ(document.fileName(), name);
    // The same sheet is cut a second time, by a document told its sizes outright, so the editor's
    // cut is compared with one that owes nothing to the settings. The constructor takes the count
    // first, unlike this helper.
    doc::Document expected(count, width, height);
    ASSERT_EQ(expected.load(name), files::PcxResult::Ok);
    for (int16_t i = 0; i < count; ++i)
        EXPECT_EQ(std::memcmp(document.sprites().frame(i), expected.sprites().frame(i), expected.sprites().frameBytes()),
                  0)
            << "sprite " << i;
}

// File > Open with the name typed over the offered one, then `leave` (Enter
// opens at once; Tab goes on to the width field, and Enter there opens).
void openTyped(HeadlessMachine& m, const std::string& name, uint16_t leave = key::Enter)
{
    chooseByKeys(m, 1, 1);
    test::clearField(m);
    m.type(name).key(leave);
    // After Tab the form is still open on the width field, so a second Enter is needed. The two
    // ways in matter because sizes have to come from the settings both when the name is accepted
    // at once and when it is left by Tab.
    if (leave != key::Enter)
        m.key(key::Enter);
}

// Gives a test its own folder with the data files, and one machine for a single run. Tests that
// start the editor several times make a local machine per run instead, as a script is queued on a
// machine and used up by its run.
class SheetSettingsFlow : public ::testing::Test {
protected:
    void SetUp() override { folder.copyDataFiles(); }
    // Written out in full because inside bp::shell a plain test:: means bp::shell::test, where the
    // editor harness lives.
    bp::test::TempFolder folder;
    HeadlessMachine machine;
};

// One program makes and saves a set, then two fresh ones open it, so the sizes can reach them
// through the files alone.
TEST_F(SheetSettingsFlow, SaveAsThenOpenByEnterAloneCutsTheSheetAsSaved)
{
    {
        HeadlessMachine m;
        EditorRun run(m);
        chooseByKeys(m, 1, 2);  // New: 16 x 20, 10 sprites
        // The fields come in the order width, height, count, with Tab between them; Enter on the
        // last accepts the form.
        m.key(key::Home).type("16").key(key::Tab).key(key::Home).type("20").key(key::Tab).key(key::Home).type("10");
        m.key(key::Enter);
        test::pickColour(m, 40);
        // A cell's place on the screen depends on the sprite size, so the click needs the geometry
        // of the new 16 x 20 set.
        test::paintCell(m, 0, 0, test::Geometry { 16, 20 });
        chooseByKeys(m, 1, 4);
        m.type("HERO.PCX").key(key::Enter);
        test::exitWithoutSaving(m);
        // Nothing above has happened yet: the calls on the machine queue a script, and run.run()
        // plays it. The state is therefore looked at after this line.
        ASSERT_EQ(run.run(), 0);
        ASSERT_EQ(run.state.document->spriteWidth(), 16);
    }
    files::SheetSettings saved;
    ASSERT_EQ(files::readSheetSettings("HERO.PCX", saved), files::SettingsRead::Ok);
    EXPECT_EQ(saved, (files::SheetSettings { 16, 20, 10, {} }));

    for (const uint16_t leave : { key::Enter, key::Tab }) {
        SCOPED_TRACE(leave == key::Enter ? "Enter" : "Tab");
        HeadlessMachine m;
        EditorRun run(m);
        // Saved as HERO.PCX and opened as hero.pcx: the sheet and its settings must both be found
        // whatever the case, while the document keeps the name as typed.
        openTyped(m, "hero.pcx", leave);
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        expectCut(run.state, "hero.pcx", 16, 20, 10);
        // Colour 40 at the first cell is what the first program painted, so the pixels came back
        // along with the sizes.
        EXPECT_EQ(run.state.document->sprites().frame(0)[0], 40);
    }
}

TEST_F(SheetSettingsFlow, OpenOnTheCurrentNameOffersItsSettings)
{
    writeNoiseSheet("HERO.PCX");
    ASSERT_TRUE(files::writeSheetSettings("HERO.PCX", files::SheetSettings { 32, 25, 12, {} }));
    EditorRun run(machine);
    chooseByKeys(machine, 1, 1);
    // Nothing is typed into the form. The name it offers is the current one, and a single Enter
    // has to open it with 32, 25 and 12 rather than the usual 24, 24 and 60.
    machine.key(key::Enter);
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.runNamed("HERO.PCX"), 0);
    // No steps left means the editor used the whole script, so it did not end early with keys
    // still waiting.
    EXPECT_EQ(machine.stepsLeft(), 0U);
    expectCut(run.state, "HERO.PCX", 32, 25, 12);
}

TEST_F(SheetSettingsFlow, SizesTypedAfterTheNameWin)
{
    writeNoiseSheet("HERO.PCX");
    ASSERT_TRUE(files::writeSheetSettings("HERO.PCX", files::SheetSettings { 32, 25, 12, {} }));
    EditorRun run(machine);
    chooseByKeys(machine, 1, 1);
    machine.type("HERO.PCX").key(key::Tab);  // fills 32, 25, 12
    // Tab has moved to the width field and filled in the sizes. Typing over 32 changes the width
    // alone; 25 and 12 stay, and accepting the form must not bring 32 back.
    test::typeOver(machine, "16");
    machine.key(key::Enter);
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);
    expectCut(run.state, "HERO.PCX", 16, 25, 12);
}

TEST_F(SheetSettingsFlow, CommandLineTakesWhatItDoesNotGiveFromTheSettings)
{
    writeNoiseSheet("HERO.PCX");
    ASSERT_TRUE(files::writeSheetSettings("HERO.PCX", files::SheetSettings { 32, 25, 12, {} }));
    // The texts are what the command line gives, an empty one standing for an option left out; w,
    // h and n are the cut expected.
    struct Case {
        std::string width, height, count;
        int16_t w, h, n;
    };
    // The settings fill each gap by itself: a count of 5 keeps the 32 x 25 of the file, and a size
    // of 10 x 8 keeps its count of 12.
    for (const Case& c : { Case { "", "", "", 32, 25, 12 }, Case { "", "", "5", 32, 25, 5 },
                           Case { "10", "8", "", 10, 8, 12 } }) {
        SCOPED_TRACE(c.width + "x" + c.height + " " + c.count);
        HeadlessMachine m;
        EditorRun run(m);
        test::exitWithoutSaving(m);
        StartOptions start;
        start.sheet = "HERO.PCX";
        start.widthText = c.width;
        start.heightText = c.height;
        start.countText = c.count;
        ASSERT_EQ(run.run(start), 0);
        expectCut(run.state, "HERO.PCX", c.w, c.h, c.n);
    }
}

TEST_F(SheetSettingsFlow, DamagedOrNewerSettingsAreToldOnceAndIgnored)
{
    writeNoiseSheet("HERO.PCX");
    struct Case {
        const char* text;
        const char* message;
    };
    // The first text has no [bitpaint] part with a version, the second a width of 99 where sprites
    // go up to 64, and the third a version this program does not know, which has its own message.
    for (const Case& c : { Case { "[sprites]\nwidth = 16\n", "Bad settings file - ignored" },
                           Case { "[bitpaint]\nversion = 1\n[sprites]\nwidth = 99\nheight = 16\ncount = 4\n",
                                  "Bad settings file - ignored" },
                           Case { "[bitpaint]\nversion = 7\n[sprites]\nwidth = 16\nheight = 16\ncount = 4\n",
                                  "Newer settings file - ignored" } }) {
        SCOPED_TRACE(c.text);
        // The stream is a temporary, so it is closed and its text written out by the end of this
        // statement, before the editor runs. Truncating drops the text of the case before.
        std::ofstream("HERO.PCX.bitpaint", std::ios::trunc) << c.text;
        HeadlessMachine m;
        EditorRun run(m);
        openTyped(m, "HERO.PCX");  // the offered 24 x 24, 60
        m.key(key::Enter);         // the message
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        // Ignored means as a whole: the width of 16 that can be read in the first and third texts
        // is not used, and the offered sizes stand.
        expectCut(run.state, "HERO.PCX", 24, 24, 60);
        EXPECT_TRUE(run.toldUser(c.message, ui::kMessageColour));
    }
}

TEST_F(SheetSettingsFlow, NoSettingsFileChangesNothing)
{
    writeNoiseSheet("HERO.PCX");
    EditorRun run(machine);
    // Leaving the name by Tab makes the form look for settings while it is open; finding none, it
    // has to keep the offered 24, 24 and 60 and show no message.
    openTyped(machine, "HERO.PCX", key::Tab);
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);
    expectCut(run.state, "HERO.PCX", 24, 24, 60);
    EXPECT_FALSE(run.toldUser("Bad settings file - ignored", ui::kMessageColour));
    EXPECT_FALSE(std::filesystem::exists("HERO.PCX.bitpaint")) << "opening writes nothing";
}

TEST_F(SheetSettingsFlow, FailedSettingsWriteIsToldAndTheSheetIsSaved)
{
    // Something no file can replace stands where the settings go.
    std::filesystem::create_directory("HERO.PCX.bitpaint");
    EditorRun run(machine);
    test::pickColour(machine, 40);
    test::paintCell(machine, 0, 0);
    chooseByKeys(machine, 1, 4);
    machine.type("HERO.PCX").key(key::Enter);
    machine.key(key::Enter);  // the message
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);
    EXPECT_TRUE(run.toldUser("Can't write settings file", ui::kMessageColour));
    EXPECT_EQ(test::sheetPixel("HERO.PCX", 0, 0), 40);
    // The sheet itself was written, so the set counts as saved although its settings were not.
    EXPECT_FALSE(run.state.document->history().isModified());
    EXPECT_TRUE(std::filesystem::is_directory("HERO.PCX.bitpaint"));
}


// What the two players' fields hold.
std::vector<std::string> playerFields(const EditorState& state)
{
    std::vector<std::string> texts;
    // The order here is the order of the texts in the test below, which compares the two lists as
    // wholes.
    for (Forms::Field f : { Forms::QuickSequence, Forms::LeftSequence, Forms::RightSequence, Forms::UpSequence,
                            Forms::DownSequence, Forms::StopSprite })
        texts.emplace_back(state.forms->field(f).getText());
    return texts;
}

TEST_F(SheetSettingsFlow, PlayersStartWithTheSequencesLastUsedForTheSheet)
{
    // The first text is for Quick Animate; the other five are for the second player's left, right,
    // up, down and stop fields.
    const std::vector<std::string> used { "1-3", "1-2", "3-4", "5", "6", "7" };
    {
        HeadlessMachine m;
        EditorRun run(m);
        chooseByKeys(m, 4, 1);
        test::typeOver(m, used[0]);
        // Enter starts the player, the idle steps let it run, and Esc ends it. The sequence has
        // then been used, not just typed.
        m.key(key::Enter).idle(2).key(key::Esc).idle();
        chooseByKeys(m, 4, 2);
        for (std::size_t i = 1; i < used.size(); ++i) {
            test::typeOver(m, used[i]);
            // Tab moves on after the first four fields; at i = 5 there is no next text, so Enter
            // starts the player.
            m.key(i + 1 < used.size() ? key::Tab : key::Enter);
        }
        m.idle(2).key(key::Esc).idle();
        // The set gets its name here, after both players have run, so the sequences used while it
        // was untitled must be kept for HERO.PCX.
        chooseByKeys(m, 1, 4);
        m.type("HERO.PCX").key(key::Enter);
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
    }
    // Another set's fields, then the sheet again, in a new program.
    HeadlessMachine m;
    EditorRun run(m);
    chooseByKeys(m, 4, 1);
    // The 9 is typed and dropped with Esc, so that the field holds something else when the sheet
    // is opened; opening has to put 1-3 in its place.
    test::typeOver(m, "9");
    m.key(key::Esc);
    openTyped(m, "HERO.PCX");
    test::exitWithoutSaving(m);
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(playerFields(run.state), used);
}

TEST_F(SheetSettingsFlow, QuickAnimatePlaysANamedAnimationAtItsSpeed)
{
    writeNoiseSheet("HERO.PCX");
    ASSERT_TRUE(files::writeSheetSettings("HERO.PCX", files::SheetSettings { 24, 24, 10, { { "walk", "2-3", 100 } } }));
    EditorRun run(machine);
    std::vector<uint32_t> waits;
    // Waits are reported in microseconds while an animation's speed is in milliseconds: the 100 of
    // "walk" must show up as 100000.
    run.recorder().onWait = [&waits](uint32_t us) { waits.push_back(us); };
    openTyped(machine, "HERO.PCX");
    chooseByKeys(machine, 4, 1);
    // The leading space and the capital are meant: a name is matched without regard to either.
    test::typeOver(machine, " Walk");
    machine.key(key::Enter).idle(3).key(key::Esc).idle();
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);
    EXPECT_FALSE(run.toldUser("Bad sequence", ui::kMessageColour));
    EXPECT_NE(std::find(waits.begin(), waits.end(), 100000U), waits.end()) << "frames shown 100 ms each";
}

TEST_F(SheetSettingsFlow, TheAnimationsFormEditsTheNamedAnimationsThatSaveKeeps)
{
    writeNoiseSheet("HERO.PCX");
    ASSERT_TRUE(files::writeSheetSettings("HERO.PCX", files::SheetSettings { 24, 24, 10, {} }));
    EditorRun run(machine);
    std::vector<uint32_t> waits;
    run.recorder().onWait = [&waits](uint32_t us) { waits.push_back(us); };
    openTyped(machine, "HERO.PCX");
    machine.key(platform::key::LowerA);
    // A row is name, sequence and speed, and Tab from the speed goes to the name of the next row.
    // "jump" gets no speed, which is kept as 0.
    machine.type("walk").key(key::Tab).type("1-4").key(key::Tab).type("120").key(key::Tab);
    machine.type("jump").key(key::Tab).type("5-8,7").idle();
    ScreenMarks marks(machine);
    // The reference is to an empty picture that is filled when the run reaches this point of the
    // script, with both rows typed and the form still open.
    std::vector<uint8_t>& form = marks.mark();
    machine.key(key::Enter);
    // Saved after the form was accepted, so the settings file read back below must hold both
    // animations.
    machine.key(key::CtrlS);
    chooseByKeys(machine, 4, 1);
    test::typeOver(machine, "walk");
    machine.key(key::Enter).idle(3).key(key::Esc).idle();
    test::exitWithoutSaving(machine);
    // The marks are filled during a run they watch, so this has to come before run.run().
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);
    ASSERT_EQ(form.size(), 64000U);
    EXPECT_TRUE(platform::writeIndexedPng(std::string(BITPAINT_PICTURE_DIR) + "/shell_animations_form.png", form.data(),
                                          320, 200, machine.colours().data()));

    const std::vector<files::NamedAnimation> made { { "walk", "1-4", 120 }, { "jump", "5-8,7", 0 } };
    EXPECT_EQ(run.state.animations, made);
    files::SheetSettings saved;
    ASSERT_EQ(files::readSheetSettings("HERO.PCX", saved), files::SettingsRead::Ok);
    EXPECT_EQ(saved.animations, made);
    EXPECT_NE(std::find(waits.begin(), waits.end(), 120000U), waits.end());
}

TEST_F(SheetSettingsFlow, TheAnimationsFormTellsABadRowAndComesBackAsTyped)
{
    writeNoiseSheet("HERO.PCX");
    // The name has 16 characters and the sequence 26, more than their fields show, so a form that
    // wrote back what it shows would cut them.
    const files::SheetSettings kept { 24, 24, 10, { { "a-rather-long-na", "1,2,3,4,5,6,7,8,9,10,9,8,7", 0 } } };
    ASSERT_TRUE(files::writeSheetSettings("HERO.PCX", kept));
    struct Case {
        const char* name;
        const char* sequence;
        const char* speed;
        const char* told;
    };
    // Refused are a space or an @ in a name, sprite 11 in a set of 10, a missing sequence, a speed
    // that is too high and one that is not a number.
    for (const Case& c : { Case { "w a", "1", "", "Bad animation name" }, Case { "w@lk", "1", "", "Bad animation name" },
                           Case { "walk", "1-11", "", "Bad sequence" }, Case { "walk", "", "", "Bad sequence" },
                           Case { "walk", "1-2", "60001", "Bad speed" }, Case { "walk", "1-2", "1x", "Bad speed" } }) {
        SCOPED_TRACE(c.told);
        HeadlessMachine m;
        EditorRun run(m);
        openTyped(m, "HERO.PCX");
        m.key(platform::key::UpperA);
        for (int i = 0; i < 3; ++i)
            m.key(key::Tab);  // the second row
        m.type(c.name).key(key::Tab).type(c.sequence).key(key::Tab).type(c.speed);
        // OK is refused and the message follows. The form then returns, and the second OK can be
        // refused again only if the bad row is still in it.
        m.key(key::Enter);
        m.key(key::Enter);  // the message
        m.key(key::Enter);  // the form again, as typed: refused again
        m.key(key::Enter);  // the message
        m.key(key::Esc);    // Cancel
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        EXPECT_TRUE(run.toldUser(c.told, ui::kMessageColour));
        EXPECT_EQ(m.stepsLeft(), 0U);
        EXPECT_EQ(run.state.animations, kept.animations) << "the name and sequence longer than their fields stay whole";
    }
    // OK on the form as it came keeps the long ones whole.
    HeadlessMachine m;
    EditorRun run(m);
    openTyped(m, "HERO.PCX");
    // The rows are accepted untouched, the case where shortened texts could slip into the set
    // without anyone having edited them.
    m.key(platform::key::LowerA).key(key::Enter);
    test::exitWithoutSaving(m);
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(run.state.animations, kept.animations);
}

// A program that dies after making an animation (and, with `paint`, painting
// a cell) since its last save leaves both in its journal; the one that
// recovers it journals them again, so they outlive its death too.
TEST_F(SheetSettingsFlow, AnAnimationMadeAfterTheLastSaveIsRecovered)
{
    const std::vector<files::NamedAnimation> made { { "walk", "1-3", 90 } };
    // The first round changes no pixel, so it shows that an animation by itself is enough to be
    // journalled.
    for (const bool paint : { false, true }) {
        SCOPED_TRACE(paint ? "with a painted cell" : "the animation alone");
        std::filesystem::remove("HERO.PCX");
        std::filesystem::remove("HERO.PCX.bitpaint");
        {
            HeadlessMachine m;
            EditorRun run(m);
            // The journal has to stay behind when this run ends, as it would after a real crash,
            // for the next program to find.
            run.keepJournal = true;
            chooseByKeys(m, 1, 4);
            m.type("HERO.PCX").key(key::Enter);
            if (paint) {
                test::pickColour(m, 40);
                test::paintCell(m, 2, 2);
            }
            m.key(platform::key::LowerA);
            m.type("walk").key(key::Tab).type("1-3").key(key::Tab).type("90").key(key::Enter);
            m.idle(3);
            // The script has no exit, so the machine throws when it runs out of steps, and that
            // stands for the program's death. The idle steps before it give the editor turns after
            // the form closes.
            EXPECT_THROW(run.run(), platform::ScriptExhausted);
        }
        files::SheetSettings saved;
        ASSERT_EQ(files::readSheetSettings("HERO.PCX", saved), files::SettingsRead::Ok);
        // With no animation in the settings file, the ones found below can have come from the
        // journal alone.
        EXPECT_TRUE(saved.animations.empty()) << "made after the save";
        // The first program recovers and dies as well; the second can recover just what the first
        // journalled again. It then leaves by the normal exit and keeps no journal for the next
        // round.
        for (const bool last : { false, true }) {
            HeadlessMachine m;
            EditorRun run(m);
            run.keepJournal = !last;
            m.key(key::Enter);  // "Recover unsaved work?": Yes
            if (last) {
                test::exitWithoutSaving(m);
                ASSERT_EQ(run.run(), 0);
            } else {
                m.idle(3);
                EXPECT_THROW(run.run(), platform::ScriptExhausted);
            }
            EXPECT_TRUE(run.toldUser("Recover unsaved work? HERO.PCX", 1));
            EXPECT_EQ(run.state.animations, made);
            // Row 2, column 2 of a sprite 24 wide is byte 2 * 24 + 2 = 50.
            EXPECT_EQ(run.state.document->sprites().frame(0)[2 * 24 + 2], paint ? 40 : 0);
        }
    }
}

TEST_F(SheetSettingsFlow, ChangedAnimationsLeaveTheSetUnsaved)
{
    writeNoiseSheet("HERO.PCX");
    for (const bool change : { false, true }) {
        SCOPED_TRACE(change ? "changed" : "as they were");
        HeadlessMachine m;
        EditorRun run(m);
        openTyped(m, "HERO.PCX");
        m.key(platform::key::LowerA);
        if (change)
            m.type("walk").key(key::Tab).type("1-2");
        // OK is pressed in both rounds, so it is a difference in the rows, not the closing of the
        // form, that marks the set as modified.
        m.key(key::Enter);
        test::exitWithoutSaving(m);  // No at "Save File?"
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(run.state.document->history().isModified(), change);
    }
}

}  // namespace
}  // namespace bp::shell
