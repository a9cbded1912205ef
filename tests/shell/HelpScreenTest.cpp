// F1's help through the real command loop: every way of ending it puts the
// screen back exactly, its pages turn with PgDn and PgUp, the press that ends
// it does nothing on the main screen, and a close request ends it for
// "Save File?". Each page is written as a picture for a person to look at.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "shell/HelpScreen.h"
#include "shell/KeyTable.h"
#include "shell/MenuEntries.h"
#include "sprite/SpriteList.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

using platform::HeadlessMachine;
using test::EditorRun;

std::size_t differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size())
        return 64000;
    std::size_t n = 0;
    for (std::size_t p = 0; p < a.size(); ++p)
        n += a[p] != b[p];
    return n;
}

class Help : public ::testing::Test {
protected:
    void SetUp() override { folder.copyDataFiles(); }

    // A screen with something on it: painted cells, another page of
    // sprites, the pointer over the pixel editor.
    void paintSomething()
    {
        test::pickColour(machine, 12);
        test::paintCell(machine, 5, 5);
        test::paintCell(machine, 6, 7);
        machine.key(platform::key::PgDn);
        test::paintCell(machine, 10, 3);
        machine.idle(2);
    }

    bp::test::TempFolder folder;
    HeadlessMachine machine;
    EditorRun run { machine };
    test::ScreenMarks marks { machine };
};

struct Ending {
    const char* name;
    std::function<void(HeadlessMachine&)> end;
};

// Over the pixel editor, the list's page button and the picker: a press
// there that ended the help must not paint, turn the page or pick.
const Ending kEndings[] = {
    { "Esc", [](HeadlessMachine& m) { m.key(platform::key::Esc); } },
    { "Enter", [](HeadlessMachine& m) { m.key(platform::key::Enter); } },
    { "Space", [](HeadlessMachine& m) { m.key(platform::key::Space); } },
    { "LetterA", [](HeadlessMachine& m) { m.key(0x1E61); } },
    { "F1Again", [](HeadlessMachine& m) { m.key(platform::key::F1); } },
    { "CtrlZ", [](HeadlessMachine& m) { m.key(platform::key::CtrlZ); } },
    { "AltX", [](HeadlessMachine& m) { m.key(platform::key::AltX); } },
    { "LeftClickOnTheEditor", [](HeadlessMachine& m) { test::paintCell(m, 2, 2); } },
    { "RightClickOnTheEditor",
      [](HeadlessMachine& m) {
          int x = 0, y = 0;
          test::Geometry {}.cellCentre(2, 2, x, y);
          m.moveTo(x, y).press(2).idle().release(2);
      } },
    { "ClickOnTheNextPageButton", [](HeadlessMachine& m) { m.moveTo(306, 147).press(1).idle().release(1); } },
    { "ClickOnThePalette", [](HeadlessMachine& m) { test::pickColour(m, 40); } },
    { "AfterTurningPages",
      [](HeadlessMachine& m) {
          m.key(platform::key::PgDn).key(platform::key::PgDn).key(platform::key::PgUp).key(platform::key::PgDn);
          m.key(platform::key::PgDn).key(platform::key::PgDn).key(platform::key::PgDn).key(platform::key::Esc);
      } },
};

class HelpEndings : public Help, public ::testing::WithParamInterface<Ending> {};

TEST_P(HelpEndings, TheScreenIsPutBackAndTheEndingDoesNothingElse)
{
    paintSomething();
    std::vector<uint8_t>& before = marks.mark();
    machine.key(platform::key::F1).idle();
    std::vector<uint8_t>& shown = marks.mark();
    GetParam().end(machine);
    machine.idle(2);
    std::vector<uint8_t>& after = marks.mark();
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);
    EXPECT_GT(differingPixels(before, shown), 20000U) << "the help covers most of the screen";
    EXPECT_EQ(differingPixels(before, after), 0U);
    if (HasFailure()) {
        const std::string name = std::string(BITPAINT_PICTURE_DIR) + "/help_" + GetParam().name;
        platform::writeIndexedPng(name + "_before.png", before.data(), 320, 200, machine.colours().data());
        platform::writeIndexedPng(name + "_after.png", after.data(), 320, 200, machine.colours().data());
    }
    const doc::Document& document = *run.state.document;
    EXPECT_EQ(document.history().undoCount(), 3U) << "nothing painted, nothing undone";
    EXPECT_EQ(document.currentColour().index(), 12);
    EXPECT_EQ(run.state.spriteList->getCurrentPage(), 1);
    EXPECT_TRUE(run.toldUser("Save File?", 1));
}

INSTANTIATE_TEST_SUITE_P(Endings, HelpEndings, ::testing::ValuesIn(kEndings),
                         [](const ::testing::TestParamInfo<Ending>& c) { return std::string(c.param.name); });

// PgDn and PgUp turn the pages, and stop at either end; each page is saved
// as a picture.
TEST_F(Help, PagesTurnAndStopAtTheEnds)
{
    const std::size_t pages = helpPages().size();
    ASSERT_GT(pages, 1U);
    machine.moveTo(157, 100).idle();
    std::vector<std::vector<uint8_t>*> shown;
    machine.key(platform::key::F1).idle();
    shown.push_back(&marks.mark());
    for (std::size_t p = 1; p < pages; ++p) {
        machine.key(platform::key::PgDn).idle();
        shown.push_back(&marks.mark());
    }
    machine.key(platform::key::PgDn).idle();
    std::vector<uint8_t>& pastTheEnd = marks.mark();
    for (std::size_t p = 1; p < pages; ++p)
        machine.key(platform::key::PgUp);
    machine.key(platform::key::PgUp).idle();
    std::vector<uint8_t>& backAtTheStart = marks.mark();
    machine.key(platform::key::Esc);
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    for (std::size_t p = 0; p < pages; ++p) {
        ASSERT_EQ(shown[p]->size(), 64000U);
        platform::writeIndexedPng(std::string(BITPAINT_PICTURE_DIR) + "/help_page" + std::to_string(p + 1) + ".png",
                                  shown[p]->data(), 320, 200, machine.colours().data());
        if (p > 0) {
            EXPECT_GT(differingPixels(*shown[p - 1], *shown[p]), 500U) << "page " << p + 1;
        }
    }
    EXPECT_EQ(differingPixels(pastTheEnd, *shown.back()), 0U);
    EXPECT_EQ(differingPixels(backAtTheStart, *shown.front()), 0U);
    EXPECT_TRUE(run.recorder().showedText(run.state.font, "Keys and Mouse - 1 of " + std::to_string(pages), 1, 8));
    EXPECT_TRUE(run.recorder().showedText(run.state.font, "Shift+click", 1, 22 + 9 * 3));
}

// Every row of the key table, and the key of every menu item that has one,
// is on the panel as the tables write it: the keys and the first help line
// on one row of a page, the other help lines on the rows under it.
TEST_F(Help, ListsEveryRowOfTheKeyTables)
{
    struct Listed {
        std::string keys;
        std::vector<std::string> lines;
    };
    std::vector<Listed> listed;
    for (const KeyRow& row : keyRows()) {
        Listed item { std::string(row.keys), {} };
        for (const std::string_view line : row.help)
            if (!line.empty())
                item.lines.emplace_back(line);
        listed.push_back(item);
    }
    for (const MenuEntry& entry : menuEntries())
        if (entry.key != 0)
            listed.push_back(Listed { std::string(entry.keyName), { std::string(entry.help) } });

    machine.moveTo(157, 100).idle().key(platform::key::F1).idle();
    std::vector<std::vector<uint8_t>*> shown { &marks.mark() };
    for (std::size_t p = 1; p < helpPages().size(); ++p) {
        machine.key(platform::key::PgDn).idle();
        shown.push_back(&marks.mark());
    }
    machine.key(platform::key::Esc);
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    const gfx::Font& font = run.state.font;
    const auto holds = [&](const std::vector<uint8_t>& screen, const std::string& text, int row) {
        return row < HelpPanel::kRows && test::ScreenRecorder::holdsText(screen.data(), font, text, 1, 22 + 9 * row);
    };
    for (const Listed& item : listed) {
        SCOPED_TRACE(item.keys + ": " + item.lines.front());
        bool found = false;
        for (const std::vector<uint8_t>* screen : shown) {
            for (int row = 0; row < HelpPanel::kRows && !found; ++row) {
                found = holds(*screen, item.keys, row);
                for (std::size_t k = 0; k < item.lines.size() && found; ++k)
                    found = holds(*screen, item.lines[k], row + static_cast<int>(k));
            }
        }
        EXPECT_TRUE(found);
    }
}

// Every line fits the panel: no page has more rows, no line more columns,
// than it holds.
TEST(HelpText, EveryPageFitsThePanel)
{
    for (const auto& page : helpPages()) {
        EXPECT_LE(page.size(), static_cast<std::size_t>(HelpPanel::kRows));
        for (const HelpLine& line : page) {
            const std::size_t columns = static_cast<std::size_t>(HelpPanel::kColumns);
            const std::size_t keyColumns = static_cast<std::size_t>(HelpPanel::kKeyColumns);
            if (line.does.empty()) {
                EXPECT_LE(line.keys.size(), columns) << line.keys;
            } else {
                // A blank between the keys and what they do.
                EXPECT_LT(line.keys.size(), keyColumns) << line.keys;
                EXPECT_LE(keyColumns + line.does.size(), columns) << line.does;
            }
        }
    }
}

// A close request while the help is up ends it, and "Save File?" follows.
TEST_F(Help, ACloseRequestEndsItForSaveFile)
{
    paintSomething();
    std::vector<uint8_t>& before = marks.mark();
    machine.key(platform::key::F1).idle(2).closeRequest().idle();
    std::vector<uint8_t>& asked = marks.mark();
    machine.key(platform::key::AltN);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);
    EXPECT_TRUE(run.toldUser("Save File?", 1));
    EXPECT_GT(differingPixels(before, asked), 0U) << "the question is up";
    EXPECT_LT(differingPixels(before, asked), 12000U) << "the help is gone";
}

}  // namespace
}  // namespace bp::shell
