// The window's title through the real command loop: the set's name, or
// "untitled", and "*" while the set has changes since it was opened, made
// new or saved, as undo and redo move about the saved state; the tool and
// the mirror mode after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

using platform::HeadlessMachine;
using test::EditorRun;

class Title : public ::testing::Test {
protected:
    void SetUp() override { folder.copyDataFiles(); }
    // The title once the steps scripted so far have been handled.
    void expectTitle(const std::string& title)
    {
        machine.idle();
        expected.push_back(title);
        marks.at([this] { seen.push_back(machine.windowTitle()); });
    }
    void openSheet(const std::string& name)
    {
        test::chooseByKeys(machine, 1, 1);
        test::clearField(machine);
        machine.type(name);
        for (int field = 0; field < 3; ++field) {
            machine.key(platform::key::Tab).key(platform::key::Home).key(platform::key::Delete).key(platform::key::Delete);
            machine.type(field == 2 ? "60" : "24");
        }
        machine.key(platform::key::Enter);
    }

    bp::test::TempFolder folder;
    HeadlessMachine machine;
    EditorRun run { machine };
    test::ScreenMarks marks { machine };
    std::vector<std::string> expected;
    std::vector<std::string> seen;
    bool unsavedAfterSave { true };
};

TEST_F(Title, NamesTheSetAndMarksChangesSinceItWasSaved)
{
    expectTitle("Bitpaint - untitled");
    test::pickColour(machine, 9);
    expectTitle("Bitpaint - untitled");
    test::paintCell(machine, 3, 3);
    expectTitle("Bitpaint - untitled*");
    machine.key(platform::key::CtrlZ);
    expectTitle("Bitpaint - untitled");
    machine.key(platform::key::CtrlY);
    expectTitle("Bitpaint - untitled*");
    machine.key(platform::key::F1).key(platform::key::Esc);
    expectTitle("Bitpaint - untitled*");
    test::chooseByKeys(machine, 1, 4);  // Save As
    machine.type("HERO.PCX").key(platform::key::Enter);
    expectTitle("Bitpaint - HERO.PCX");
    test::paintCell(machine, 4, 4);
    machine.key(platform::key::LowerO);  // a view, no change
    expectTitle("Bitpaint - HERO.PCX*");
    test::chooseByKeys(machine, 1, 3);  // Save
    expectTitle("Bitpaint - HERO.PCX");
    machine.key(platform::key::CtrlZ);
    expectTitle("Bitpaint - HERO.PCX*");
    machine.key(platform::key::CtrlY);
    expectTitle("Bitpaint - HERO.PCX");
    test::chooseByKeys(machine, 1, 2);  // New
    for (const char* size : { "16", "16", "20" })
        machine.key(platform::key::Home).key(platform::key::Delete).key(platform::key::Delete).type(size).key(platform::key::Tab);
    machine.key(platform::key::Enter);
    expectTitle("Bitpaint - untitled");
    openSheet("HERO.PCX");
    expectTitle("Bitpaint - HERO.PCX");
    machine.key(platform::key::AltX);
    expectTitle("Bitpaint - HERO.PCX");
    machine.key(platform::key::AltN);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(seen, expected);
    // The machine is told only of changes.
    const std::vector<std::string> told = { "Bitpaint - untitled", "Bitpaint - untitled*", "Bitpaint - untitled",
                                            "Bitpaint - untitled*", "Bitpaint - HERO.PCX", "Bitpaint - HERO.PCX*",
                                            "Bitpaint - HERO.PCX", "Bitpaint - HERO.PCX*", "Bitpaint - HERO.PCX",
                                            "Bitpaint - untitled", "Bitpaint - HERO.PCX" };
    EXPECT_EQ(machine.windowTitles(), told);
    // Beside the title, the machine is told each change of the unsaved state.
    EXPECT_EQ(machine.unsavedChangesTold(), (std::vector<bool> { true, false, true, false, true, false, true, false }));
}

// The tool and the mirror mode after the name: the pencil named only with a
// mirror; M steps through the modes with any tool; a new set starts without.
TEST_F(Title, NamesTheToolAndTheMirrorMode)
{
    machine.key(platform::key::LowerM);
    expectTitle("Bitpaint - untitled - Pencil, mirror left-right");
    test::pickColour(machine, 9);
    test::paintCell(machine, 3, 3);
    expectTitle("Bitpaint - untitled* - Pencil, mirror left-right");
    machine.key(platform::key::UpperM);
    expectTitle("Bitpaint - untitled* - Pencil, mirror top-bottom");
    machine.key(platform::key::LowerR);
    expectTitle("Bitpaint - untitled* - Rectangle, mirror top-bottom");
    machine.key(platform::key::LowerM);
    expectTitle("Bitpaint - untitled* - Rectangle, mirror both ways");
    machine.key(platform::key::LowerM);
    expectTitle("Bitpaint - untitled* - Rectangle");
    machine.key(platform::key::LowerB).key(platform::key::LowerM).key(platform::key::LowerM);
    expectTitle("Bitpaint - untitled* - Pencil, mirror top-bottom");
    test::chooseByKeys(machine, 1, 2);  // New, without saving
    machine.key(platform::key::AltN);
    for (const char* size : { "16", "16", "20" })
        machine.key(platform::key::Home).key(platform::key::Delete).key(platform::key::Delete).type(size).key(platform::key::Tab);
    machine.key(platform::key::Enter);
    expectTitle("Bitpaint - untitled");
    machine.key(platform::key::AltX);
    machine.key(platform::key::AltN);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(seen, expected);
}

// A name may end in "*" itself: the machine learns of unsaved changes from the
// set, never from the title.
TEST_F(Title, TellsTheMachineOfUnsavedChangesWhateverTheName)
{
    test::pickColour(machine, 9);
    test::paintCell(machine, 3, 3);
    expectTitle("Bitpaint - untitled*");
    test::chooseByKeys(machine, 1, 4);  // Save As
    machine.type("STAR*").key(platform::key::Enter);
    expectTitle("Bitpaint - STAR*");
    marks.at([this] { unsavedAfterSave = machine.unsavedChanges(); });
    test::paintCell(machine, 4, 4);
    expectTitle("Bitpaint - STAR**");
    machine.key(platform::key::AltX);
    machine.key(platform::key::AltN);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(unsavedAfterSave);
    EXPECT_EQ(machine.unsavedChangesTold(), (std::vector<bool> { true, false, true }));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "STAR*"));
}

}  // namespace
}  // namespace bp::shell
