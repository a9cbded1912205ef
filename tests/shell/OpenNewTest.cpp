// Open and New through their dialogs: the new document replaces the old one
// only when everything about it is right; otherwise a message and no change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "doc/SpriteSet.h"
#include "files/PcxImage.h"
#include "platform/KeyCodes.h"
#include "shell/MainScreen.h"
#include "sprite/PalettePicker.h"
#include "sprite/PixelEditor.h"
#include "sprite/SpriteList.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

namespace key = platform::key;

using platform::HeadlessMachine;
using test::chooseByKeys;
using test::EditorRun;


// Fill the Open File form (or, without a name, the New Sprite form) and OK it.
void fillSizes(HeadlessMachine& m, const std::string& w, const std::string& h, const std::string& n, bool first)
{
    // With `first` the form is taken to open with the width field active, so only height and count
    // get a Tab before them. Otherwise some earlier field is active, such as Open's file name, and
    // width needs its Tab too.
    bool tab = !first;
    for (const std::string* value : { &w, &h, &n }) {
        if (tab)
            m.key(key::Tab);
        tab = true;
        // Clearing comes first because the fields can already hold offered values, which the typed
        // text would otherwise mix with. An empty `value` then leaves the field blank, as the
        // "blank width" case needs.
        test::clearField(m, 2);
        m.type(*value);
    }
    m.key(key::Enter);
}

// With `changed`, the set has unsaved changes and No answers "Save File?".
void openFile(HeadlessMachine& m, const std::string& name, const std::string& w, const std::string& h,
              const std::string& n, bool changed = false)
{
    chooseByKeys(m, 1, 1);
    // The question comes before the form, so its answer must be queued before the name. `changed`
    // has to match the real state of the document: the keys are scripted ahead, and a missing or
    // extra Alt+N would put the rest of the script out of step.
    if (changed)
        m.key(key::AltN);
    test::clearField(m);
    m.type(name);
    fillSizes(m, w, h, n, false);
}

// Works as openFile() does, but the form has no name field: width is the first one, so fillSizes()
// is told to send no Tab before it.
void newSprites(HeadlessMachine& m, const std::string& w, const std::string& h, const std::string& n,
                bool changed = false)
{
    chooseByKeys(m, 1, 2);
    if (changed)
        m.key(key::AltN);
    fillSizes(m, w, h, n, true);
}

// A 320 x 200 sheet whose 64 x 64 places hold their number + 1 at the top left.
void writeBigSheet(const std::string& name)
{
    files::PcxImage sheet;
    ASSERT_EQ(sheet.makeBlank(), files::PcxResult::Ok);
    // Five places of 64 fit across 320 and three down 200, which makes 15. Place 7, for example,
    // is in row 1, column 2, so its mark 8 goes to offset 1 * 64 * 320 + 2 * 64 = 20608. The marks
    // are all different and none is 0, so a sprite cut from the wrong place shows.
    for (int i = 0; i < 15; ++i)
        sheet.pixels()[(i / 5) * 64 * 320 + (i % 5) * 64] = static_cast<uint8_t>(i + 1);
    ASSERT_EQ(sheet.save(name), files::PcxResult::Ok);
}

// The data files are copied before each test body, so a test may remove or add files without
// touching the next one's. `folder` is declared before `machine` and so outlives it.
class OpenNew : public ::testing::Test {
protected:
    void SetUp() override { folder.copyDataFiles(); }
    bp::test::TempFolder folder;
    HeadlessMachine machine;
};

// Asks for 20 sprites where the sheet has room for 15: the open goes on with the smaller count
// once the message is answered.
TEST_F(OpenNew, BigSpritesAreFittedToTheSheet)
{
    writeBigSheet("BIG.PCX");
    EditorRun run(machine);
    openFile(machine, "BIG.PCX", "64", "64", "20");
    machine.key(key::Enter);  // "Too many - Using 15"
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);
    bp::test::savePicture(machine, "shell_opened_big");

    EXPECT_TRUE(run.saveMessagePicture("Too many - Using 15", 4, "shell_too_many"));
    EditorState& s = run.state;
    EXPECT_EQ(s.document->spriteCount(), 15);
    EXPECT_EQ(s.document->spriteWidth(), 64);
    EXPECT_EQ(s.document->spriteHeight(), 64);
    EXPECT_EQ(s.document->fileName(), "BIG.PCX");
    ASSERT_EQ(s.document->sprites().frameCount(), 15);
    for (int16_t i = 0; i < 15; ++i)
        EXPECT_EQ(s.document->sprites().frame(i)[0], i + 1) << "sprite " << i;
    EXPECT_EQ(s.spriteList->getSpriteCount(), 15);
    EXPECT_EQ(s.spriteList->getPerPage(), 1);
    // This compares addresses, not pixels: the editor must point into the new document's first
    // frame, not still into that of the document it replaced.
    EXPECT_EQ(s.editor->framePixels(), s.document->sprites().frame(0));
    auto [x1, y1, x2, y2] = s.editor->getRect();
    EXPECT_EQ(x1, 16);
    EXPECT_EQ(y1, 43);
}

// One row is what gets typed into the Open form and the message it must bring. `name` only labels
// a failure.
struct RefusedCase {
    const char* name;
    const char* file;
    const char* width;
    const char* height;
    const char* count;
    const char* message;
};

// The second row fixes the order of the checks: with width 1, height 0 and count 0 all out of
// range, the file that can't be opened is still what gets reported.
const RefusedCase kRefusedOpens[] = {
    { "missing file", "NOSUCH.PCX", "24", "24", "60", "Can't open file" },
    { "missing file, bad sizes too", "NOSUCH.PCX", "1", "0", "0", "Can't open file" },
    { "width 1", "SHEET.PCX", "1", "24", "60", "Dimensions must be 2 - 64" },
    { "width 65", "SHEET.PCX", "65", "24", "60", "Dimensions must be 2 - 64" },
    { "blank width", "SHEET.PCX", "", "24", "60", "Dimensions must be 2 - 64" },
    { "height 0", "SHEET.PCX", "24", "0", "60", "Dimensions must be 2 - 64" },
    { "count 0", "SHEET.PCX", "24", "24", "0", "Number of bitmaps must be 1 - 99" },
    { "count -1", "SHEET.PCX", "24", "24", "-1", "Number of bitmaps must be 1 - 99" },
    { "a folder", "FOLDER.PCX", "24", "24", "60", "Can't open file" },
};

TEST_F(OpenNew, RefusedOpenTellsWhyAndChangesNothing)
{
    writeBigSheet("SHEET.PCX");
    std::filesystem::create_directory("FOLDER.PCX");
    for (const RefusedCase& c : kRefusedOpens) {
        SCOPED_TRACE(c.name);
        // Each case has its own machine and run, so neither queued keys nor document changes carry
        // over from the case before.
        HeadlessMachine m;
        EditorRun run(m);
        test::pickColour(m, 21);
        // The painted cell does two jobs: it makes the set unsaved, so that "Save File?" appears
        // as openFile() is told, and it leaves a pixel to look for after the refusal, at 3 * 24 +
        // 3 = 75 in the frame.
        test::paintCell(m, 3, 3);
        test::moveAway(m);
        openFile(m, c.file, c.width, c.height, c.count, true);
        // Answers the message, so that the exit keys after it reach the main screen.
        m.key(key::Enter);
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.runNamed("MINE.PCX"), 0);
        // Nothing left in the script shows that the dialogs took the keys meant for them and the
        // loop did not end early.
        EXPECT_EQ(m.stepsLeft(), 0U);
        EXPECT_TRUE(run.toldUser(c.message, 4));
        const EditorState& s = run.state;
        EXPECT_EQ(s.document->fileName(), "MINE.PCX");
        EXPECT_EQ(s.document->spriteCount(), 60);
        EXPECT_EQ(s.document->sprites().frameCount(), 60);
        EXPECT_EQ(s.document->sprites().frame(0)[3 * 24 + 3], 21);
        EXPECT_EQ(s.editor->framePixels(), s.document->sprites().frame(0));
    }
}

// Open with the values it offers reloads the current file as saved.
TEST_F(OpenNew, OpenWithTheOfferedValuesReloadsTheCurrentFile)
{
    EditorRun run(machine);
    test::pickColour(machine, 50);
    test::paintCell(machine, 0, 0);
    chooseByKeys(machine, 1, 4);
    machine.type("CUR.PCX").key(key::Enter);
    test::paintCell(machine, 1, 0);  // after the save
    // The form is opened directly, not through openFile(), which would clear the offered values.
    // The Enter below accepts them untouched.
    chooseByKeys(machine, 1, 1);
    machine.key(key::AltN);  // "Save File?"
    machine.key(key::Enter);
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);
    // Colour 50 was painted before the save and comes back from the file; the cell beside it was
    // painted after the save, so it must be 0 again.
    EXPECT_EQ(run.state.document->sprites().frame(0)[0], 50);
    EXPECT_EQ(run.state.document->sprites().frame(0)[1], 0);
    EXPECT_EQ(run.state.document->fileName(), "CUR.PCX");
}

// Whatever the file holds is decoded and cut into sprites: a picture of
// another size, or no picture at all, still opens.
TEST_F(OpenNew, FilesThatAreNoSheetStillOpen)
{
    std::ofstream("TEXT.TXT") << std::string(3000, 'A');
    // Needs ImageMagick's convert on the machine. Its error output is dropped, so a missing tool
    // shows only as a status other than 0 here.
    ASSERT_EQ(std::system("convert -size 40x30 xc:red -type palette SMALL.PCX 2>/dev/null"), 0);
    for (const char* name : { "SMALL.PCX", "TEXT.TXT" }) {
        SCOPED_TRACE(name);
        HeadlessMachine m;
        EditorRun run(m);
        openFile(m, name, "16", "16", "10");
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(m.stepsLeft(), 0U);
        EXPECT_FALSE(run.toldUser("Can't open file", 4));
        EXPECT_EQ(run.state.document->fileName(), name);
        EXPECT_EQ(run.state.document->spriteWidth(), 16);
        EXPECT_EQ(run.state.document->sprites().frameCount(), 10);
    }
}

TEST_F(OpenNew, NewGivesBlankSpritesAndNoName)
{
    EditorRun run(machine);
    test::pickColour(machine, 60);
    test::paintCell(machine, 2, 2);
    // The cell painted above makes the set unsaved, hence `true`.
    newSprites(machine, "16", "16", "1", true);
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.runNamed("OLD.PCX"), 0);
    EXPECT_EQ(machine.stepsLeft(), 0U);
    bp::test::savePicture(machine, "shell_new_16x16");

    const EditorState& s = run.state;
    EXPECT_TRUE(s.document->fileName().empty());
    EXPECT_EQ(s.document->spriteCount(), 1);
    EXPECT_EQ(s.document->spriteWidth(), 16);
    EXPECT_EQ(s.document->spriteHeight(), 16);
    ASSERT_EQ(s.document->sprites().frameCount(), 1);
    for (int p = 0; p < 16 * 16; ++p)
        ASSERT_EQ(s.document->sprites().frame(0)[p], 0);
    // Colour 60 was picked before New, so 0 here shows that the choice does not carry over to the
    // new document.
    EXPECT_EQ(s.document->currentColour().index(), 0);
    EXPECT_EQ(s.editor->framePixels(), s.document->sprites().frame(0));
    auto [x1, y1, x2, y2] = s.editor->getRect();
    EXPECT_EQ(x1, 8);
    EXPECT_EQ(y1, 19);
}

TEST_F(OpenNew, NewRefusesBadValues)
{
    struct Case {
        const char* width;
        const char* height;
        const char* count;
        const char* message;
    };
    const Case cases[] = {
        { "1", "16", "10", "Dimensions must be 2 - 64" },
        { "16", "65", "10", "Dimensions must be 2 - 64" },
        { "16", "16", "0", "Number of sprites be 2 - 99" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + "x" + c.height + " n=" + c.count);
        HeadlessMachine m;
        EditorRun run(m);
        // Nothing has been painted in this run, so no "Save File?" comes up and `changed` keeps
        // its default.
        newSprites(m, c.width, c.height, c.count);
        m.key(key::Enter);
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        EXPECT_TRUE(run.toldUser(c.message, 4));
        EXPECT_EQ(run.state.document->spriteCount(), 60);
        EXPECT_EQ(run.state.document->sprites().frameCount(), 60);
    }
}

// The default palette gone after start-up: New tells and keeps the document.
TEST_F(OpenNew, NewWithoutDefaultPaletteChangesNothing)
{
    EditorRun run(machine);
    EditorState& s = run.state;
    // Start-up and the main screen are done step by step here, not by run.run(), so that the
    // palette file can be removed between them and the command loop. Removed any earlier, it would
    // be missing for start-up as well.
    ASSERT_TRUE(run.startUp());
    ASSERT_TRUE(buildMainScreen(s));
    input::mouse().show();
    std::filesystem::remove("DEFAULT.PAL");
    s.document->setFileName("KEPT.PCX");
    // Kept to compare identity: the same document object must still be in place afterwards, not a
    // new one with equal contents.
    const doc::Document* before = s.document.get();
    newSprites(machine, "16", "16", "10");
    machine.key(key::Enter);
    test::exitWithoutSaving(machine);
    commandLoop(s);

    EXPECT_TRUE(run.toldUser("Can't open default palette", 4));
    EXPECT_EQ(s.document.get(), before);
    EXPECT_EQ(s.document->spriteCount(), 60);
    EXPECT_EQ(s.document->fileName(), "KEPT.PCX");
}

// The window shows only what the program waits with: no picture between the
// old main screen and the new one is a black, half-made screen.
TEST_F(OpenNew, OpenAndNewPresentNoPictureInTheMiddleOfTheirRedraw)
{
    writeBigSheet("SHEET.PCX");
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*script)(HeadlessMachine&);
    } cases[] = {
        { "open", [](HeadlessMachine& m) { openFile(m, "SHEET.PCX", "24", "24", "60"); } },
        { "open of fewer, bigger sprites", [](HeadlessMachine& m) { openFile(m, "SHEET.PCX", "64", "64", "15"); } },
        { "new", [](HeadlessMachine& m) { newSprites(m, "16", "16", "1"); } },
        { "new of the same size", [](HeadlessMachine& m) { newSprites(m, "24", "24", "60"); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessMachine m;
        // Recording is switched on before the run, so the pictures of start-up are checked too.
        m.recordPresentedPictures(true);
        EditorRun run(m);
        c.script(m);
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        const auto& shown = m.presentedPictures();
        // Without a least number the loop below would pass on an empty recording.
        ASSERT_GE(shown.size(), 3U);
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_FALSE(shown[i].allBlack()) << "picture " << i << " of " << shown.size() << " at "
                                              << shown[i].microseconds << " us";
    }
}

}  // namespace
}  // namespace bp::shell
