// The start-up through the whole program when a data file is missing,
// damaged, cut short or no file at all: the message, the exit code or the
// editor, and the video mode afterwards.
#include <gtest/gtest.h>

#include <string>

#include "anim/StartupFiles.h"
#include "gfx/Font.h"
#include "input/Keyboard.h"
#include "platform/headless/HeadlessMachine.h"
#include "shell/Program.h"
#include "ScreenRecorder.h"
#include "TestSupport.h"

namespace bp::shell {
namespace {

using anim::test::Flaw;
using platform::HeadlessMachine;

constexpr uint16_t kAltN = 0x3100;
constexpr uint8_t kStartMode = 0x12;

struct FlowCase {
    const char* name;
    const char* file;
    Flaw flaw;
    const char* message;
    int exitCode;
    bool editorRuns;  // the start-up goes on to the editor
};

const FlowCase kFlows[] = {
    { "opening missing", "MELBAX.DAT", Flaw::Missing, "Cannot open MELBAX.DAT", 1, false },
    { "opening corrupt", "MELBAX.DAT", Flaw::Corrupt, "MELBAX.DAT is corrupt", 1, false },
    { "opening cut short", "MELBAX.DAT", Flaw::ShortButPassing, "Cannot open MELBAX.DAT", 1, false },
    { "opening a folder", "MELBAX.DAT", Flaw::Folder, "Cannot open MELBAX.DAT", 1, false },
    { "opening a pipe", "MELBAX.DAT", Flaw::Pipe, "Cannot open MELBAX.DAT", 1, false },
    { "title missing", "VORLUNE.DAT", Flaw::Missing, "Cannot open VORLUNE.DAT", 1, false },
    { "title corrupt", "VORLUNE.DAT", Flaw::Corrupt, "VORLUNE.DAT is corrupt", 0, true },
    { "title cut short", "VORLUNE.DAT", Flaw::ShortButPassing, "Cannot open VORLUNE.DAT", 1, false },
    { "title a pipe", "VORLUNE.DAT", Flaw::Pipe, "Cannot open VORLUNE.DAT", 1, false },
};

TEST(StartupFlow, FlawedDataFiles)
{
    for (const auto& c : kFlows) {
        SCOPED_TRACE(c.name);
        bp::test::TempFolder folder;
        folder.copyDataFiles();
        anim::test::placeFlawed(c.file, c.flaw);
        HeadlessMachine::Options options;
        options.initialVideoMode = kStartMode;
        HeadlessMachine machine(options);
        test::ScreenRecorder recorder(machine);
        const bool titleFile = std::string(c.file) == "VORLUNE.DAT";
        if (titleFile)
            machine.key(input::key::Enter);  // ends the opening
        machine.key(input::key::Enter);      // OK on the message
        if (c.editorRuns)
            machine.key(input::key::AltX).key(kAltN).key(input::key::Enter);  // Exit, No, the closing screen

        EXPECT_EQ(runProgram(recorder), c.exitCode);
        EXPECT_EQ(machine.stepsLeft(), 0U);
        gfx::Font font;
        {
            platform::MachineScope scope(machine);
            gfx::initFont(font);
        }
        EXPECT_TRUE(recorder.showedText(font, c.message, 4, 87));
        EXPECT_EQ(machine.videoMode(), kStartMode);
        ASSERT_EQ(machine.videoModeHistory().size(), c.editorRuns ? 3U : 2U);
        EXPECT_EQ(machine.videoModeHistory()[0], 0x13);
        const bool closingScreen = machine.console().rowText(2) != std::string(80, ' ');
        EXPECT_EQ(closingScreen, c.editorRuns);
        if (c.editorRuns) {
            // The editor's menu bar stood on the screen.
            bool menuBar = false;
            for (int y = 0; y < 12 && !menuBar; ++y)
                menuBar = recorder.showedText(font, "File", 1, y);
            EXPECT_TRUE(menuBar);
        }
    }
}

}  // namespace
}  // namespace bp::shell
