// A request to close the program (the window's close button, a termination,
// interrupt or hang-up signal) reaches the editor's "Save File?" from every
// state: the running dialog, form, message box or View ends as Cancel or Esc
// would, an open menu closes, and the question follows.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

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

void writeText(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

std::string readText(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A case's name as a test name: letters and digits, the rest as '_'.
std::string testName(const std::string& name)
{
    std::string out;
    for (char ch : name)
        out += std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
    return out;
}

struct CloseCase {
    const char* name;
    // Leads the editor into the state the request comes in.
    std::function<void(HeadlessMachine&)> before;
    // Shown on the way, when the state is a message box.
    const char* message;
};

const CloseCase kCloseCases[] = {
    { "main screen", [](HeadlessMachine& m) { m.moveTo(80, 100).idle(); }, nullptr },
    { "menu opened by key", [](HeadlessMachine& m) { m.key(key::AltF).idle(); }, nullptr },
    { "menu held open with the button", [](HeadlessMachine& m) { m.moveTo(9, 8).press(1).idle(2).moveTo(20, 40); },
      nullptr },
    { "Save As form", [](HeadlessMachine& m) { chooseByKeys(m, 1, 4); }, nullptr },
    { "Save As form with a name typed",
      [](HeadlessMachine& m) {
          chooseByKeys(m, 1, 4);
          m.type("CLOSED.PCX");
      },
      nullptr },
    { "Copy Sprite form", [](HeadlessMachine& m) { chooseByKeys(m, 2, 1); }, nullptr },
    { "message box with OK",
      [](HeadlessMachine& m) {
          chooseByKeys(m, 1, 5);  // Open Palette
          test::typeOver(m, "MISSING.PAL");
          m.key(key::Enter);
      },
      "Can't open file" },
    { "question with Yes and No",
      [](HeadlessMachine& m) {
          chooseByKeys(m, 1, 4);  // Save As over a file that exists
          m.type("TAKEN.PCX").key(key::Enter);
      },
      "File exists - Overwrite?" },
    { "View",
      [](HeadlessMachine& m) {
          chooseByKeys(m, 5, 3);
          m.idle(2);
      },
      nullptr },
    { "preview playing between frames",
      [](HeadlessMachine& m) {
          chooseByKeys(m, 4, 1);  // Quick Animate of 1-2, ended at once
          m.type("1-2").key(key::Enter).idle().key(key::Esc).idle();
          m.key(key::LowerP).idle().rest();
      },
      nullptr },
    { "preview with nothing to play", [](HeadlessMachine& m) { m.key(key::LowerP).idle(); },
      "No animation - Quick Animate or A" },
    { "View with a button held",
      [](HeadlessMachine& m) {
          chooseByKeys(m, 5, 3);
          m.press(2).idle();
      },
      nullptr },
};

class CloseRequest : public ::testing::TestWithParam<CloseCase> {
protected:
    void SetUp() override { folder.copyDataFiles(); }

    bp::test::TempFolder folder;
};

TEST_P(CloseRequest, EndsInSaveFileWhateverIsOpen)
{
    const CloseCase& c = GetParam();
    writeText("TAKEN.PCX", "taken");
    HeadlessMachine machine;
    EditorRun run(machine);
    c.before(machine);
    // The request, then No to "Save File?": the program ends.
    machine.closeRequest().key(key::AltN);
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(machine.stepsLeft(), 0U) << "ended before the script did";
    if (c.message != nullptr) {
        EXPECT_TRUE(run.toldUser(c.message, 4));
    }
    EXPECT_TRUE(run.toldUser("Save File?", 1));
    EXPECT_EQ(run.state.menuBar->getOpenMenu(), 0);
    // What the request cancelled was not carried out.
    EXPECT_FALSE(std::filesystem::exists("CLOSED.PCX"));
    EXPECT_EQ(readText("TAKEN.PCX"), "taken");
}

INSTANTIATE_TEST_SUITE_P(States, CloseRequest, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& p) { return testName(p.param.name); });

// While "Save File?" is open a further request does nothing: the question
// stays for the user's answer, whether it came from a request or from Exit.
TEST(CloseRequestAgain, LeavesSaveFileOpen)
{
    struct Case {
        const char* name;
        std::function<void(HeadlessMachine&)> ask;
    };
    const Case cases[] = {
        { "asked for a request", [](HeadlessMachine& m) { m.closeRequest(); } },
        { "asked for Exit", [](HeadlessMachine& m) { m.key(key::AltX); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bp::test::TempFolder folder;
        folder.copyDataFiles();
        HeadlessMachine machine;
        EditorRun run(machine);
        machine.moveTo(80, 100).idle();
        c.ask(machine);
        machine.closeRequest().idle().closeRequest().key(key::AltN);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(machine.stepsLeft(), 0U);
    }
}

// Cancel to the question keeps the editor going, as after Exit; the next
// request asks again.
TEST(CloseRequestCancelled, KeepsTheEditorAndTheNextRequestAsksAgain)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    HeadlessMachine machine;
    EditorRun run(machine);
    test::pickColour(machine, 12);
    machine.closeRequest().key(key::Esc);
    test::paintCell(machine, 2, 3);
    machine.closeRequest().key(key::AltN);
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(machine.stepsLeft(), 0U);
    EXPECT_EQ(run.state.document->sprites().frame(0)[3 * 24 + 2], 12) << "the editor did not go on after Cancel";
}

// A close request at a message that a command shows before it changes the
// set abandons the command: "Save File?" asks about the set the user had,
// which stays in place.
TEST(CloseRequestInACommand, AbandonsItBeforeTheSetChanges)
{
    struct Case {
        const char* name;
        std::function<void(HeadlessMachine&)> fill;  // the form, up to its OK
    };
    auto sizes = [](HeadlessMachine& m, bool tabFirst) {
        for (const char* value : { "64", "64", "20" }) {
            if (tabFirst)
                m.key(key::Tab);
            tabFirst = true;
            m.key(key::Home).key(key::Delete).key(key::Delete).type(value);
        }
        m.key(key::Enter);
    };
    const Case cases[] = {
        { "Open", [&](HeadlessMachine& m) {
              chooseByKeys(m, 1, 1);
              m.key(key::AltN);  // "Save File?" for the painted set
              m.type("BIG.PCX");
              sizes(m, true);
          } },
        { "New", [&](HeadlessMachine& m) {
              chooseByKeys(m, 1, 2);
              m.key(key::AltN);
              sizes(m, false);
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bp::test::TempFolder folder;
        folder.copyDataFiles();
        files::PcxImage sheet;
        ASSERT_EQ(sheet.makeBlank(), files::PcxResult::Ok);
        ASSERT_EQ(sheet.save("BIG.PCX"), files::PcxResult::Ok);
        HeadlessMachine machine;
        EditorRun run(machine);
        test::pickColour(machine, 12);
        test::paintCell(machine, 2, 3);
        c.fill(machine);
        // "Too many - Using 15" is up; the request, then No to "Save File?".
        machine.closeRequest().key(key::AltN);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(machine.stepsLeft(), 0U) << "ended before the script did";
        EXPECT_TRUE(run.toldUser("Too many - Using 15", 4));
        EXPECT_TRUE(run.toldUser("Save File?", 1));
        const doc::Document& document = *run.state.document;
        EXPECT_EQ(document.spriteWidth(), 24);
        EXPECT_EQ(document.spriteCount(), 60);
        EXPECT_EQ(document.sprites().frame(0)[3 * 24 + 2], 12) << "the painted set was replaced";
    }
}

// Save on a set named after a protected file says it cannot overwrite it; a
// close request at that message goes straight to "Save File?", with no Save
// As in between that would need a second request.
TEST(CloseRequestInACommand, AtCannotOverwriteAsksSaveFileAtOnce)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    const std::string before = readText("VORLUNE.DAT");
    HeadlessMachine machine;
    EditorRun run(machine);
    chooseByKeys(machine, 1, 3);  // Save
    machine.closeRequest().key(key::AltN);
    ASSERT_EQ(run.runNamed("VORLUNE.DAT"), 0);
    EXPECT_EQ(machine.stepsLeft(), 0U) << "ended before the script did";
    EXPECT_TRUE(run.toldUser("Cannot overwrite VORLUNE.DAT", 1));
    EXPECT_TRUE(run.toldUser("Save File?", 1));
    EXPECT_EQ(readText("VORLUNE.DAT"), before);
}

}  // namespace
}  // namespace bp::shell
