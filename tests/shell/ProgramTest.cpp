// The program's entry and exit: refusal without a mouse, the video modes it
// sets, the closing screen and the wait after it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "gfx/Font.h"
#include "platform/KeyCodes.h"
#include "platform/UsKeyboard.h"
#include "platform/headless/HeadlessMachine.h"
#include "shell/ClosingScreen.h"
#include "shell/Program.h"
#include "ScreenRecorder.h"
#include "TestSupport.h"

namespace bp::shell {
namespace {

namespace key = platform::key;

using platform::HeadlessMachine;

HeadlessMachine::Options startingIn(uint8_t mode, bool mouse = true)
{
    HeadlessMachine::Options options;
    options.initialVideoMode = mode;
    options.mousePresent = mouse;
    return options;
}

TEST(ProgramStart, RefusesWithoutMouseAndLeavesDisplayAlone)
{
    HeadlessMachine machine(startingIn(0x03, false));
    std::memset(machine.screenMemory(), 0xAA, platform::Machine::kScreenBytes);
    machine.console().write("C:\\>");

    EXPECT_EQ(runProgram(machine), 1);
    EXPECT_EQ(machine.standardOutput(), "This program requires a mouse - mouse driver not loaded.\n");
    EXPECT_TRUE(machine.videoModeHistory().empty());
    EXPECT_EQ(machine.videoMode(), 0x03);
    EXPECT_EQ(machine.console().rowText(1).substr(0, 4), "C:\\>");
    for (int i = 0; i < platform::Machine::kScreenBytes; ++i)
        ASSERT_EQ(machine.screenMemory()[i], 0xAA) << "screen byte " << i;
}

// From text mode the closing screen stays and the program ends without
// polling again (an empty script would throw if it did).

TEST(ProgramExit, FromTextModeLeavesClosingScreenWithoutWaiting)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    HeadlessMachine machine(startingIn(0x03));
    bp::test::skipStartup(machine);
    machine.key(key::AltX).key(key::AltN);  // Exit, "Save File?" No

    EXPECT_EQ(runProgram(machine), 0);
    EXPECT_EQ(machine.videoMode(), 0x03);
    ASSERT_EQ(machine.videoModeHistory().size(), 2U);
    EXPECT_EQ(machine.videoModeHistory()[0], 0x13);
    EXPECT_EQ(machine.videoModeHistory()[1], 0x03);
    EXPECT_TRUE(machine.standardOutput().empty());
    // Nothing done on the way out touches the closing screen.
    EXPECT_EQ(machine.console().rowText(2).substr(4, 71), "\xD5" + std::string(69, '\xCD') + "\xB8");
    EXPECT_NE(machine.console().rowText(3).find("Thank you for using Bitpaint!"), std::string::npos);
    EXPECT_EQ(machine.console().cursorRow(), 24);
    EXPECT_EQ(machine.console().foreground(), 8);
}

struct WaitCase {
    const char* name;
    void (*script)(HeadlessMachine&);  // from the editor on, then the closing screen
    bool endsWait;
};

const WaitCase kWaitCases[] = {
    { "key", [](HeadlessMachine& m) { m.key(key::AltX).key(key::AltN).moveTo(10, 10).key(platform::usKeyCode('a')); }, true },
    { "left press", [](HeadlessMachine& m) { m.key(key::AltX).key(key::AltN).idle(2).press(1); }, true },
    { "right press", [](HeadlessMachine& m) { m.key(key::AltX).key(key::AltN).press(2); }, true },
    { "movement", [](HeadlessMachine& m) { m.key(key::AltX).key(key::AltN).moveTo(100, 100).moveTo(0, 0); }, false },
    { "idle", [](HeadlessMachine& m) { m.key(key::AltX).key(key::AltN).idle(3); }, false },
    // A close request answered with Cancel is not remembered: a later Exit
    // waits as any other.
    { "key after a cancelled close request",
      [](HeadlessMachine& m) { m.closeRequest().key(key::Esc).key(key::AltX).key(key::AltN).key(key::Space); }, true },
    { "idle after a cancelled close request",
      [](HeadlessMachine& m) { m.closeRequest().key(key::Esc).key(key::AltX).key(key::AltN).idle(3); }, false },
    // A button pressed over no widget and held through Exit: holding and
    // releasing it at the closing screen does not end the wait.
    { "held then released",
      [](HeadlessMachine& m) {
          m.moveTo(2, 198).press(1).key(key::AltX).key(key::AltN).idle(2).release(1);
      },
      false },
};

// From a graphics mode the closing screen waits for a key or a button press;
// movement, idling, holding and releases do not end it. Then the start mode
// is set again.
TEST(ProgramExit, FromGraphicsModeWaitsForKeyOrPress)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    for (const auto& c : kWaitCases) {
        SCOPED_TRACE(c.name);
        HeadlessMachine machine(startingIn(0x12));
        bp::test::skipStartup(machine);
        c.script(machine);
        if (c.endsWait) {
            EXPECT_EQ(runProgram(machine), 0);
            EXPECT_EQ(machine.videoMode(), 0x12);
            EXPECT_EQ(machine.stepsLeft(), 0U);
        } else {
            EXPECT_THROW(runProgram(machine), platform::ScriptExhausted);
            EXPECT_EQ(machine.videoMode(), 0x03) << "still waiting at the closing screen";
        }
    }
}

// A program asked to close (its window, a signal) shows the closing screen
// and ends once "Save File?" is answered: no key is waited for, and a further
// request at the closing screen is not needed. A request during the start-up
// animations ends the program at once, as Exit would, without the question:
// nothing has been made that could be saved.
TEST(ProgramExit, AfterACloseRequestEndsWithoutWaiting)
{
    struct Case {
        const char* name;
        void (*script)(HeadlessMachine&);
        bool editorRan;
        // Colour-table loads at most: the opening's palette and fade, the
        // title's palette and passes; a fade after the request would add 64.
        std::size_t colourLoads;
    };
    const Case cases[] = {
        { "in the editor",
          [](HeadlessMachine& m) {
              bp::test::skipStartup(m);
              m.moveTo(80, 100).closeRequest().key(key::AltN);
          },
          true, 1000 },
        { "in the opening", [](HeadlessMachine& m) { m.closeRequest(); }, false, 1 },
        { "in the title", [](HeadlessMachine& m) { m.key(key::Enter).idle(5).closeRequest(); }, false,
          1 + 65 + 1 + 6 },
    };
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    for (const Case& c : cases) {
        for (uint8_t startMode : { uint8_t { 0x12 }, uint8_t { 0x03 } }) {
            SCOPED_TRACE(std::string(c.name) + " from mode " + std::to_string(startMode));
            HeadlessMachine machine(startingIn(startMode));
            c.script(machine);
            machine.clearColourLoads();
            EXPECT_EQ(runProgram(machine), 0);
            EXPECT_EQ(machine.stepsLeft(), 0U);
            EXPECT_EQ(machine.videoMode(), startMode);
            EXPECT_NE(machine.console().rowText(3).find("Thank you for using Bitpaint!"), std::string::npos);
            EXPECT_LE(machine.colourLoads().size(), c.colourLoads) << "a fade after the request";
            // Mode 13h, the closing screen's mode 3, and the start mode again.
            EXPECT_EQ(machine.videoModeHistory().size(), startMode == 0x03 ? 2U : 3U);
        }
    }
}

// Without DEFAULT.PAL the editor cannot start: after the start-up
// animations its message shows in mode 13h, and after OK the start mode is
// set again without the closing screen.
TEST(ProgramStart, MissingDefaultPaletteEndsWithCodeOne)
{
    for (uint8_t startMode : { uint8_t { 0x03 }, uint8_t { 0x12 } }) {
        SCOPED_TRACE(static_cast<int>(startMode));
        bp::test::TempFolder folder;
        folder.copyDataFiles();
        std::filesystem::remove("DEFAULT.PAL");
        HeadlessMachine machine(startingIn(startMode));
        test::ScreenRecorder recorder(machine);
        bp::test::skipStartup(machine);
        machine.key(key::Enter);
        EXPECT_EQ(runProgram(recorder), 1);
        gfx::Font font;
        {
            platform::MachineScope scope(machine);
            gfx::initFont(font);
        }
        EXPECT_TRUE(recorder.showedText(font, "Cannot find 'DEFAULT.PAL'", 4, 87));
        EXPECT_EQ(machine.videoMode(), startMode);
        ASSERT_EQ(machine.videoModeHistory().size(), 2U);
        EXPECT_EQ(machine.videoModeHistory()[0], 0x13);
        EXPECT_EQ(machine.console().rowText(2), std::string(80, ' ')) << "no closing screen";
        EXPECT_EQ(machine.stepsLeft(), 0U);
    }
}

TEST(ClosingScreen, LayoutCharactersAndColours)
{
    HeadlessMachine machine;
    platform::MachineScope scope(machine);
    showClosingScreen();
    const auto& console = machine.console();

    EXPECT_EQ(machine.videoMode(), 0x03);
    // Shaded background rows 1 and 24, red on black.
    for (int row : { 1, 24 }) {
        std::string expected = "\xB0\xB1\xB2" + std::string(73, '\xDB') + "\xB2\xB1\xB0 ";
        EXPECT_EQ(console.rowText(row), expected) << "row " << row;
        EXPECT_EQ(console.cell(row, 1).foreground, 4);
        EXPECT_EQ(console.cell(row, 1).background, 0);
    }
    EXPECT_EQ(console.rowText(25), std::string(80, ' '));
    // Box corners and edges, white on blue.
    struct Piece { int row; int column; uint8_t character; };
    const Piece pieces[] = {
        { 2, 5, 0xD5 }, { 2, 6, 0xCD }, { 2, 74, 0xCD }, { 2, 75, 0xB8 }, { 2, 76, 0xDB },
        { 3, 5, 0xB3 }, { 22, 75, 0xB3 }, { 23, 5, 0xD4 }, { 23, 40, 0xCD }, { 23, 75, 0xBE },
        { 12, 4, 0xDB }, { 12, 6, ' ' },
    };
    for (const auto& p : pieces) {
        EXPECT_EQ(console.cell(p.row, p.column).character, p.character) << p.row << "," << p.column;
        bool inBox = p.column >= 5 && p.column <= 75;
        EXPECT_EQ(console.cell(p.row, p.column).foreground, inBox ? 15 : 4);
        EXPECT_EQ(console.cell(p.row, p.column).background, inBox ? 1 : 0);
    }
    // Text lines start at column 7 and never reach the box edge.
    EXPECT_NE(console.rowText(3).find("Thank you for using Bitpaint!"), std::string::npos);
    EXPECT_EQ(console.rowText(4).substr(6, 8), "Bitpaint");
    EXPECT_NE(console.rowText(6).find("MANUAL.DOC"), std::string::npos);
    for (int row = 3; row <= 21; ++row) {
        EXPECT_EQ(console.cell(row, 75).character, 0xB3) << "row " << row;
        EXPECT_EQ(console.cell(row, 6).character, ' ') << "row " << row;
    }
    EXPECT_NE(console.rowText(18).find("Bitpaint developers"), std::string::npos);
    // Cursor at the start of row 24, dark grey on black from now on.
    EXPECT_EQ(console.cursorRow(), 24);
    EXPECT_EQ(console.cursorColumn(), 1);
    EXPECT_EQ(console.foreground(), 8);
    EXPECT_EQ(console.background(), 0);
    bp::test::savePicture(machine, "closing_screen");
}

}  // namespace
}  // namespace bp::shell
