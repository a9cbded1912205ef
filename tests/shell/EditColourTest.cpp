// Edit Color through the real command loop: the colour editor on the current
// colour, writing the document's one palette, so that the picker, the sheet,
// Save Palette and a saved and reopened sheet all agree.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "files/PcxImage.h"
#include "platform/KeyCodes.h"
#include "platform/PngWriter.h"
#include "platform/UsKeyboard.h"
#include "support/FileBytes.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

using platform::HeadlessMachine;
using test::chooseByKeys;
using test::chooseByMouse;
using test::EditorRun;
namespace key = platform::key;

using Bytes = std::vector<uint8_t>;
using Rgb = std::array<int, 3>;

constexpr uint16_t kKeyR = platform::usKeyCode('R');
constexpr uint16_t kKeyG = platform::usKeyCode('G');
constexpr uint16_t kKeyB = platform::usKeyCode('b');
constexpr int kColour = 37;

using bp::test::readBytes;

// The palette of DEFAULT.PAL in colour table units: its last 768 bytes / 4.
Bytes defaultPalette()
{
    const Bytes file = readBytes("DEFAULT.PAL");
    Bytes palette(file.end() - 768, file.end());
    for (uint8_t& b : palette)
        b = static_cast<uint8_t>(b / 4);
    return palette;
}

Rgb entryOf(const uint8_t* palette, int index)
{
    return { palette[index * 3], palette[index * 3 + 1], palette[index * 3 + 2] };
}

Rgb plus(const Rgb& start, int r, int g, int b)
{
    auto clamp = [](int v) { return v < 0 ? 0 : (v > 63 ? 63 : v); };
    return { clamp(start[0] + r), clamp(start[1] + g), clamp(start[2] + b) };
}

void typeName(HeadlessMachine& m, const std::string& name)
{
    test::clearField(m);
    m.type(name).key(key::Enter);
}

int runCommand(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A Python that has Pillow: the one on the path, else the system's own.
std::string pillowPython()
{
    for (const char* python : { "python3", "/usr/bin/python3" })
        if (runCommand(std::string(python) + " -c 'import PIL' >/dev/null 2>&1") == 0)
            return python;
    return {};
}

class EditColour : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.copyDataFiles();
        start = defaultPalette();
    }

    bp::test::TempFolder folder;
    HeadlessMachine machine;
    Bytes start;
};

TEST_F(EditColour, OkWritesTheOnePaletteThatEverythingShowsAndSaves)
{
    const Rgb before = entryOf(start.data(), kColour);
    // Up 10 on blue, then a second Edit Color starting from what OK kept (one
    // more on blue, by mouse), then a third one cancelled.
    const Rgb kept = plus(before, 0, 0, 11);
    EditorRun run(machine);
    test::pickColour(machine, kColour);
    chooseByKeys(machine, 3, 1);
    machine.key(kKeyB).key(key::PgUp).key(key::Enter);
    chooseByMouse(machine, 3, 1);
    machine.click(75, 98).click(185, 118).click(92, 167);
    chooseByKeys(machine, 3, 1);
    machine.key(kKeyR).key(key::PgDn).key(kKeyG).key(key::PgDn).key(key::Esc);
    chooseByKeys(machine, 1, 6);
    typeName(machine, "MINE.PAL");
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);

    const EditorState& s = run.state;
    const uint8_t* palette = s.document->palette();
    EXPECT_EQ(palette, s.document->sheet().palette()) << "one palette";
    EXPECT_EQ(entryOf(palette, kColour), kept);
    int changed = 0;
    for (int i = 0; i < 768; ++i)
        changed += palette[i] != start[static_cast<std::size_t>(i)] ? 1 : 0;
    EXPECT_EQ(changed, 1) << "only blue of the one entry differs";
    // The colour table, which the picker and the sprites are seen through.
    EXPECT_EQ(entryOf(machine.colours().data(), kColour), kept);
    for (int i = 0; i < 768; ++i) {
        if (i / 3 != kColour) {
            ASSERT_EQ(machine.colours()[static_cast<std::size_t>(i)], start[static_cast<std::size_t>(i)]) << i;
        }
    }
    EXPECT_EQ(machine.pixel(158 + 5 * (kColour % 32) + 2, 158 + 5 * (kColour / 32) + 2), kColour);
    // Save Palette wrote the same.
    const Bytes file = readBytes("MINE.PAL");
    ASSERT_EQ(file.size(), 769U);
    EXPECT_EQ(file[0], 0x0C);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(file[static_cast<std::size_t>(1 + kColour * 3 + c)], kept[static_cast<std::size_t>(c)] * 4);
    // The second dialog opened on the value the first one kept.
    EXPECT_TRUE(run.recorder().showedText(s.font, std::to_string(before[2] + 10), 1, 95));

    ASSERT_TRUE(run.recorder().showedText(s.font, "Edit Color", 1, 30));
    // The picture: the second dialog showing the blue it keeps, in the
    // colours it kept.
    const auto* shown = run.recorder().screenWithText(s.font, std::to_string(kept[2]), 1, 95);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(platform::writeIndexedPng(std::string(BITPAINT_PICTURE_DIR) + "/shell_edit_color.png",
                                          shown->data(), 320, 200, machine.colours().data()));
}

// OK, Cancel and Esc each leave the main screen exactly as it was under the
// dialog; only OK leaves a changed palette.
struct Ending {
    const char* name;
    uint16_t key;  // 0: a click on Cancel
    bool keeps;
};

class EditColourEndings : public EditColour, public ::testing::WithParamInterface<Ending> {};

TEST_P(EditColourEndings, TheMainScreenComesBack)
{
    const Ending& e = GetParam();
    EditorRun run(machine);
    test::pickColour(machine, kColour);
    test::paintCell(machine, 3, 3);
    test::moveAway(machine);
    // An idle poll just before Edit Color and one just after the dialog: the
    // screens they see are kept.
    const std::size_t idleBefore = machine.stepsLeft();
    machine.idle();
    chooseByKeys(machine, 3, 1);
    machine.key(kKeyG).key(key::PgUp).key(key::Down);
    if (e.key != 0)
        machine.key(e.key);
    else
        machine.click(227, 167);
    const std::size_t idleAfter = machine.stepsLeft();
    machine.idle();
    test::exitWithoutSaving(machine);
    const std::size_t total = machine.stepsLeft();
    Bytes before, after;
    run.recorder().onPoll = [&] {
        const std::size_t step = total - machine.stepsLeft();
        if (step == idleBefore || step == idleAfter)
            (step == idleBefore ? before : after).assign(machine.screen(), machine.screen() + 64000);
    };
    ASSERT_EQ(run.run(), 0);

    ASSERT_EQ(before.size(), 64000U);
    ASSERT_EQ(after.size(), 64000U);
    EXPECT_EQ(before, after);
    // Between the pixel editor and the sprite list, under the dialog's face.
    EXPECT_EQ(before[static_cast<std::size_t>(100 * 320 + 157)], 0) << "the main screen, no dialog";
    EXPECT_TRUE(run.recorder().showedText(run.state.font, "Edit Color", 1, 30));
    const Rgb start37 = entryOf(start.data(), kColour);
    const Rgb expected = e.keeps ? plus(start37, 0, 9, 0) : start37;
    EXPECT_EQ(entryOf(run.state.document->palette(), kColour), expected);
    EXPECT_EQ(entryOf(machine.colours().data(), kColour), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditColourEndings,
                         ::testing::Values(Ending { "Enter", key::Enter, true }, Ending { "AltO", key::AltO, true },
                                           Ending { "Esc", key::Esc, false }, Ending { "AltC", key::AltC, false },
                                           Ending { "ClickCancel", 0, false }),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(EditColour, TheNewColourTravelsInTheSavedSheet)
{
    Rgb edited {};
    {
        EditorRun run(machine);
        test::pickColour(machine, kColour);
        test::paintCell(machine, 0, 0);
        chooseByKeys(machine, 3, 1);
        machine.key(key::PgUp).key(kKeyG).key(key::PgDn).key(key::Down).key(kKeyB).key(key::Up).key(key::Enter);
        chooseByKeys(machine, 1, 4);
        machine.type("ROUND.PCX").key(key::Enter);
        test::exitWithoutSaving(machine);
        ASSERT_EQ(run.run(), 0);
        edited = entryOf(run.state.document->palette(), kColour);
        EXPECT_EQ(edited, plus(entryOf(start.data(), kColour), 10, -11, 1));
    }
    {
        HeadlessMachine second;
        EditorRun run(second);
        chooseByKeys(second, 1, 1);
        second.type("ROUND.PCX").key(key::Enter);
        test::exitWithoutSaving(second);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(run.state.document->fileName(), "ROUND.PCX");
        EXPECT_EQ(entryOf(run.state.document->sheet().palette(), kColour), edited);
        EXPECT_EQ(entryOf(second.colours().data(), kColour), edited);
        EXPECT_EQ(run.state.document->sprites().frame(0)[0], kColour);
    }
    const std::string python = pillowPython();
    if (python.empty())
        GTEST_SKIP() << "Pillow is not installed";
    std::ofstream("entry.py") << "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\nim.load()\n"
                                 "i = int(sys.argv[2])\nprint(*im.getpalette()[3 * i:3 * i + 3])\n";
    ASSERT_EQ(runCommand(python + " entry.py ROUND.PCX " + std::to_string(kColour) + " > entry.txt"), 0);
    std::ifstream in("entry.txt");
    Rgb peer {};
    in >> peer[0] >> peer[1] >> peer[2];
    EXPECT_EQ(peer, (Rgb { edited[0] * 4, edited[1] * 4, edited[2] * 4 }));
}

// Closing the window while the dialog is open is Cancel: the colour comes
// back, the palette stays, and the program asks "Save File?"; Yes saves the
// sheet with the palette as it was.
TEST_F(EditColour, ClosingTheWindowCancelsAndAsksSaveFile)
{
    const Rgb before = entryOf(start.data(), kColour);
    EditorRun run(machine);
    test::pickColour(machine, kColour);
    test::paintCell(machine, 0, 0);
    chooseByKeys(machine, 3, 1);
    machine.key(kKeyB).key(key::PgUp).key(kKeyR).key(key::Down);
    machine.closeRequest().key(key::AltY);
    ASSERT_EQ(run.runNamed("CLOSED.PCX"), 0);
    EXPECT_EQ(machine.stepsLeft(), 0U) << "ended before the script did";
    EXPECT_TRUE(run.recorder().showedText(run.state.font, std::to_string(before[2] + 10), 1, 95))
        << "the dialog was open with the colour changed";
    EXPECT_TRUE(run.toldUser("Save File?", 1));
    EXPECT_EQ(entryOf(run.state.document->palette(), kColour), before);
    EXPECT_EQ(entryOf(machine.colours().data(), kColour), before);
    const Bytes file = readBytes("CLOSED.PCX");
    ASSERT_GE(file.size(), 769U);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(file[file.size() - 768 + static_cast<std::size_t>(kColour * 3 + c)],
                  before[static_cast<std::size_t>(c)] * 4);
}

}  // namespace
}  // namespace bp::shell
