// Work not yet saved, as the command loop keeps it: Open and New ask "Save
// File?" while the set has changes since it was opened, made new or saved,
// and go on only as the answer lets them; Ctrl+S saves as File > Save does.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "doc/SpriteSet.h"
#include "files/PcxImage.h"
#include "platform/KeyCodes.h"
#include "platform/headless/HeadlessMachine.h"
#include "shell/EditorState.h"
#include "support/TestSupport.h"
#include "ui/MenuBar.h"

namespace bp::shell {
namespace {

namespace key = platform::key;

using platform::HeadlessMachine;
using test::chooseByKeys;
using test::EditorRun;
using test::sheetPixel;

// The painted cell: column 2, row 3 of sprite 0, in colour 12; on a saved
// sheet sprite 0 lies at its top left.
constexpr int kColour = 12;
constexpr int kCell = 3 * 24 + 2;

void paintTheCell(HeadlessMachine& m)
{
    test::pickColour(m, kColour);
    test::paintCell(m, 2, 3);
    test::moveAway(m);
}

// Open or New chosen by keys; the screen as the command shows it first.
const std::vector<uint8_t>& chooseOpenOrNew(HeadlessMachine& m, test::ScreenMarks& marks, bool open)
{
    chooseByKeys(m, 1, open ? 1 : 2);
    m.idle();
    return marks.mark();
}

// What Open or New does once it goes on: Open opens OTHER.PCX (its pixel 0
// is 7) at the offered sizes, New makes one sprite of 16 x 16.
void finishCommand(HeadlessMachine& m, bool open)
{
    if (open) {
        test::typeOver(m, "OTHER.PCX");
        for (int i = 0; i < 30; ++i)
            m.key(key::Delete);
        m.key(key::Enter);
        return;
    }
    for (const char* value : { "16", "16", "1" })
        m.type(value).key(key::Tab);
    m.key(key::Enter);
}

class UnsavedChanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.copyDataFiles();
        files::PcxImage sheet;
        ASSERT_EQ(sheet.makeBlank(), files::PcxResult::Ok);
        sheet.pixels()[0] = 7;
        ASSERT_EQ(sheet.save("OTHER.PCX"), files::PcxResult::Ok);
    }

    // The set is OTHER.PCX, or the one sprite New made.
    static void expectReplaced(const doc::Document& document, bool open)
    {
        if (open) {
            EXPECT_EQ(document.fileName(), "OTHER.PCX");
            EXPECT_EQ(document.sprites().frame(0)[0], 7);
        } else {
            EXPECT_EQ(document.fileName(), "");
            EXPECT_EQ(document.spriteCount(), 1);
            EXPECT_EQ(document.spriteWidth(), 16);
        }
    }

    // The set is the painted one, under its name.
    static void expectKept(const doc::Document& document, const std::string& name)
    {
        EXPECT_EQ(document.fileName(), name);
        EXPECT_EQ(document.spriteCount(), 60);
        EXPECT_EQ(document.sprites().frame(0)[kCell], kColour) << "the painted set was replaced";
        EXPECT_TRUE(document.history().isModified());
    }

    bp::test::TempFolder folder;
};

struct AskCase {
    const char* name;
    const char* fileName;  // the set's name; empty for a set never saved
    std::function<void(HeadlessMachine&)> answer;
    bool goesOn;
    const char* written;  // the file the answer saved the painted set in
    const char* message;  // told on the way (colour 4)
};

const AskCase kAskCases[] = {
    { "No", "MINE.PCX", [](HeadlessMachine& m) { m.key(key::AltN); }, true, nullptr, nullptr },
    { "Yes saves under the name", "MINE.PCX", [](HeadlessMachine& m) { m.key(key::AltY); }, true, "MINE.PCX",
      nullptr },
    { "Yes on a set never saved asks for a name", "",
      [](HeadlessMachine& m) { m.key(key::AltY).type("SAVED.PCX").key(key::Enter); }, true, "SAVED.PCX", nullptr },
    { "Yes, then Save As cancelled", "", [](HeadlessMachine& m) { m.key(key::AltY).key(key::Esc); }, false, nullptr,
      nullptr },
    { "Yes with a save that fails", "NOFOLDER/X.PCX", [](HeadlessMachine& m) { m.key(key::AltY).key(key::Enter); },
      false, nullptr, "Can't open file" },
    { "Cancel", "MINE.PCX", [](HeadlessMachine& m) { m.key(key::AltC); }, false, nullptr, nullptr },
    { "Esc", "MINE.PCX", [](HeadlessMachine& m) { m.key(key::Esc); }, false, nullptr, nullptr },
};

TEST_F(UnsavedChanges, OpenAndNewAskSaveFileFirst)
{
    for (const bool open : { true, false }) {
        for (const AskCase& c : kAskCases) {
            SCOPED_TRACE(std::string(open ? "Open, " : "New, ") + c.name);
            std::filesystem::remove("MINE.PCX");
            std::filesystem::remove("SAVED.PCX");
            HeadlessMachine m;
            EditorRun run(m);
            test::ScreenMarks marks(m);
            paintTheCell(m);
            const std::vector<uint8_t>& asked = chooseOpenOrNew(m, marks, open);
            c.answer(m);
            if (c.goesOn)
                finishCommand(m, open);
            test::exitWithoutSaving(m);
            marks.watch(run);
            ASSERT_EQ(run.runNamed(c.fileName), 0);
            EXPECT_EQ(m.stepsLeft(), 0U) << "ended before the script did";
            EXPECT_TRUE(run.screenTells(asked, "Save File?", 1)) << "the command did not ask first";
            if (c.message != nullptr) {
                EXPECT_TRUE(run.toldUser(c.message, 4));
            }
            if (c.goesOn)
                expectReplaced(*run.state.document, open);
            else
                expectKept(*run.state.document, c.fileName);
            for (const std::string name : { "MINE.PCX", "SAVED.PCX" }) {
                if (c.written != nullptr && name == c.written) {
                    EXPECT_EQ(sheetPixel(name, 2, 3), kColour) << name << " does not hold the painted set";
                } else {
                    EXPECT_FALSE(std::filesystem::exists(name)) << name;
                }
            }
        }
    }
}

// Without changes since the set was opened, made new or saved, nothing is
// asked: the command's own dialog comes at once, as it always did.
TEST_F(UnsavedChanges, NothingIsAskedWithoutChanges)
{
    struct Case {
        const char* name;
        std::function<void(HeadlessMachine&)> before;
    };
    const Case cases[] = {
        { "as started", [](HeadlessMachine& m) { test::moveAway(m); } },
        { "painted and saved",
          [](HeadlessMachine& m) {
              paintTheCell(m);
              chooseByKeys(m, 1, 3);
          } },
        { "painted and undone",
          [](HeadlessMachine& m) {
              paintTheCell(m);
              m.key(key::CtrlZ);
          } },
    };
    for (const bool open : { true, false }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(open ? "Open, " : "New, ") + c.name);
            HeadlessMachine m;
            EditorRun run(m);
            test::ScreenMarks marks(m);
            c.before(m);
            const std::vector<uint8_t>& shown = chooseOpenOrNew(m, marks, open);
            finishCommand(m, open);
            test::exitWithoutSaving(m);
            marks.watch(run);
            ASSERT_EQ(run.runNamed("MINE.PCX"), 0);
            EXPECT_EQ(m.stepsLeft(), 0U) << "ended before the script did";
            EXPECT_FALSE(run.screenTells(shown, "Save File?", 1));
            expectReplaced(*run.state.document, open);
        }
    }
}

// A close request while Open or New asks, or in the Save As that Yes led to,
// ends the command there: "Save File?" comes again as Exit's, the set in
// place is the one it asks about, and No to it ends the program.
TEST_F(UnsavedChanges, CloseRequestAtTheQuestionReachesExitsSaveFile)
{
    struct Case {
        const char* name;
        const char* fileName;
        std::function<void(HeadlessMachine&)> answer;  // before the request
    };
    const Case cases[] = {
        { "at the question", "MINE.PCX", [](HeadlessMachine&) {} },
        { "in the Save As after Yes", "", [](HeadlessMachine& m) { m.key(key::AltY).type("SAVED.PCX"); } },
    };
    for (const bool open : { true, false }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(open ? "Open, " : "New, ") + c.name);
            HeadlessMachine m;
            EditorRun run(m);
            test::ScreenMarks marks(m);
            paintTheCell(m);
            const std::vector<uint8_t>& asked = chooseOpenOrNew(m, marks, open);
            c.answer(m);
            m.closeRequest().idle();
            const std::vector<uint8_t>& atClose = marks.mark();
            m.key(key::AltN);
            marks.watch(run);
            ASSERT_EQ(run.runNamed(c.fileName), 0);
            EXPECT_EQ(m.stepsLeft(), 0U) << "No to Exit's question did not end the program";
            EXPECT_TRUE(run.screenTells(asked, "Save File?", 1));
            EXPECT_TRUE(run.screenTells(atClose, "Save File?", 1));
            expectKept(*run.state.document, c.fileName);
            EXPECT_FALSE(std::filesystem::exists("MINE.PCX"));
            EXPECT_FALSE(std::filesystem::exists("SAVED.PCX"));
        }
    }
}

// Ctrl+S on the main screen is File > Save: under the set's name, through
// Save As without one; the title's "*" goes. With a menu open the menu has
// the key, and nothing is saved.
TEST_F(UnsavedChanges, CtrlSSavesAsFileSaveDoes)
{
    struct Case {
        const char* name;
        const char* fileName;
        std::function<void(HeadlessMachine&)> save;
        const char* written;  // the file that holds the painted set after it
    };
    const Case cases[] = {
        { "under the set's name", "MINE.PCX", [](HeadlessMachine& m) { m.key(key::CtrlS); }, "MINE.PCX" },
        { "a set never saved, through Save As", "",
          [](HeadlessMachine& m) { m.key(key::CtrlS).type("SAVED.PCX").key(key::Enter); }, "SAVED.PCX" },
        { "with the pointer over the pixel editor", "MINE.PCX",
          [](HeadlessMachine& m) { m.moveTo(60, 100).idle().key(key::CtrlS); }, "MINE.PCX" },
        { "with a menu open", "MINE.PCX", [](HeadlessMachine& m) { m.key(key::AltF).key(key::CtrlS).key(key::Esc); },
          nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("MINE.PCX");
        std::filesystem::remove("SAVED.PCX");
        HeadlessMachine m;
        EditorRun run(m);
        test::ScreenMarks marks(m);
        paintTheCell(m);
        c.save(m);
        m.idle();
        std::string title;
        bool modified = true;
        marks.at([&] {
            title = m.windowTitle();
            modified = run.state.document->history().isModified();
        });
        test::exitWithoutSaving(m);
        marks.watch(run);
        ASSERT_EQ(run.runNamed(c.fileName), 0);
        EXPECT_EQ(m.stepsLeft(), 0U) << "ended before the script did";
        EXPECT_EQ(run.state.menuBar->getOpenMenu(), 0);
        if (c.written != nullptr) {
            EXPECT_EQ(sheetPixel(c.written, 2, 3), kColour) << c.written << " does not hold the painted set";
            EXPECT_FALSE(modified);
            EXPECT_EQ(title, std::string("Bitpaint - ") + c.written);
        } else {
            EXPECT_FALSE(std::filesystem::exists("MINE.PCX"));
            EXPECT_TRUE(modified);
            EXPECT_EQ(title, "Bitpaint - MINE.PCX*");
        }
    }
}

}  // namespace
}  // namespace bp::shell
