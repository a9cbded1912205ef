// The start-up through the whole program when a data file is missing,
// damaged, cut short or no file at all: the message, the exit code or the
// editor, and the video mode afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "anim/StartupFiles.h"
#include "gfx/Font.h"
#include "platform/KeyCodes.h"
#include "platform/headless/HeadlessMachine.h"
#include "shell/Program.h"
#include "ScreenRecorder.h"
#include "TestSupport.h"

namespace bp::shell {
namespace {

using anim::test::Flaw;
using platform::HeadlessMachine;
namespace key = platform::key;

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
    { "opening cut short", "MELBAX.DAT", Flaw::ShortButPassing, "MELBAX.DAT is corrupt", 1, false },
    { "opening larger than a sheet", "MELBAX.DAT", Flaw::LargeButPassing, "MELBAX.DAT is corrupt", 1, false },
    { "opening a folder", "MELBAX.DAT", Flaw::Folder, "Cannot open MELBAX.DAT", 1, false },
    { "opening a pipe", "MELBAX.DAT", Flaw::Pipe, "Cannot open MELBAX.DAT", 1, false },
    { "title missing", "VORLUNE.DAT", Flaw::Missing, "Cannot open VORLUNE.DAT", 1, false },
    { "title corrupt", "VORLUNE.DAT", Flaw::Corrupt, "VORLUNE.DAT is corrupt", 0, true },
    { "title cut short", "VORLUNE.DAT", Flaw::ShortButPassing, "VORLUNE.DAT is corrupt", 0, true },
    { "title larger than a sheet", "VORLUNE.DAT", Flaw::LargeButPassing, "VORLUNE.DAT is corrupt", 0, true },
    { "title a pipe", "VORLUNE.DAT", Flaw::Pipe, "Cannot open VORLUNE.DAT", 1, false },
};

// Each flaw is told the same way whether the start-up plays or only checks
// the files (--skip-intro).
TEST(StartupFlow, FlawedDataFiles)
{
    for (const auto& c : kFlows) {
        for (const bool skipIntro : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (skipIntro ? ", intro skipped" : ""));
            bp::test::TempFolder folder;
            folder.copyDataFiles();
            anim::test::placeFlawed(c.file, c.flaw);
            HeadlessMachine::Options options;
            options.initialVideoMode = kStartMode;
            HeadlessMachine machine(options);
            test::ScreenRecorder recorder(machine);
            const bool titleFile = std::string(c.file) == "VORLUNE.DAT";
            if (titleFile && !skipIntro)
                machine.key(key::Enter);  // ends the opening
            machine.key(key::Enter);      // OK on the message
            if (c.editorRuns)
                machine.key(key::AltX).key(key::AltN).key(key::Enter);  // Exit, No, the closing screen

            StartOptions start;
            start.skipIntro = skipIntro;
            EXPECT_EQ(runProgram(recorder, start), c.exitCode);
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
}

TEST(StartupFlow, SkippedIntroGoesStraightToTheEditor)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    HeadlessMachine::Options options;
    options.initialVideoMode = kStartMode;  // so the closing screen waits for its key
    HeadlessMachine machine(options);
    test::ScreenRecorder recorder(machine);
    machine.key(key::AltX).key(key::AltN).key(key::Enter);  // Exit, No, the closing screen
    StartOptions start;
    start.skipIntro = true;
    EXPECT_EQ(runProgram(recorder, start), 0);
    EXPECT_EQ(machine.stepsLeft(), 0U);
    gfx::Font font;
    {
        platform::MachineScope scope(machine);
        gfx::initFont(font);
    }
    // Nothing but black came before the main screen: the first picture
    // with anything on it has the editor's menu bar.
    const auto& screens = recorder.screens();
    const auto first = std::find_if(screens.begin(), screens.end(), [](const auto& screen) {
        return std::any_of(screen.begin(), screen.end(), [](uint8_t p) { return p != 0; });
    });
    ASSERT_NE(first, screens.end());
    bool menuBar = false;
    for (int y = 0; y < 12 && !menuBar; ++y)
        menuBar = recorder.showedText(font, "File", 1, y) &&
                  recorder.screenWithText(font, "File", 1, y) == &*first;
    EXPECT_TRUE(menuBar);
    // The animations' steps and fades take seconds of the machine's clock.
    EXPECT_LT(machine.microsecondsNow(), 1'000'000U);
}

}  // namespace
}  // namespace bp::shell
