// What the command line asks of the start: its options read as a table, and a
// sheet or palette named there opened in the editor as Open and Open Palette
// would open them, with their messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "anim/Title.h"
#include "files/PcxImage.h"
#include "platform/KeyCodes.h"
#include "shell/CommandLine.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

using platform::HeadlessMachine;
using test::EditorRun;

// The options are compared just for lines that lead to Run; the action and the error are compared
// for all lines, an empty error meaning none.
struct LineCase {
    const char* name;
    std::vector<std::string> arguments;
    CommandLineAction action;
    StartOptions options;
    const char* error;
};

// The options are listed as sheet, width, height, count, palette and whether to skip the intro.
// The sizes stay texts: 32x16 becomes "32" and "16", with a small or a capital X, and an empty
// text means the option was not given.
const LineCase kLines[] = {
    { "nothing", {}, CommandLineAction::Run, {}, "" },
    { "a sheet", { "HERO.PCX" }, CommandLineAction::Run, { "HERO.PCX", "", "", "", "", false }, "" },
    { "sheet, size and count",
      { "HERO.PCX", "--size", "32x16", "--count", "12" },
      CommandLineAction::Run,
      { "HERO.PCX", "32", "16", "12", "", false },
      "" },
    { "options before the sheet, with =",
      { "--size=8X8", "--count=3", "HERO.PCX" },
      CommandLineAction::Run,
      { "HERO.PCX", "8", "8", "3", "", false },
      "" },
    // The numbers are the Open dialog's to judge, so they pass as typed.
    { "a bad size", { "HERO.PCX", "--size", "0x99" }, CommandLineAction::Run, { "HERO.PCX", "0", "99", "", "", false }, "" },
    { "a bad count", { "HERO.PCX", "--count", "abc" }, CommandLineAction::Run, { "HERO.PCX", "", "", "abc", "", false }, "" },
    { "a palette", { "--palette", "SUNSET.PAL" }, CommandLineAction::Run, { "", "", "", "", "SUNSET.PAL", false }, "" },
    { "skip the intro", { "--skip-intro" }, CommandLineAction::Run, { "", "", "", "", "", true }, "" },
    { "a sheet named like an option after --",
      { "--", "--odd.pcx" },
      CommandLineAction::Run,
      { "--odd.pcx", "", "", "", "", false },
      "" },
    { "help wins", { "HERO.PCX", "--help", "--bogus" }, CommandLineAction::Help, {}, "" },
    { "-h", { "-h" }, CommandLineAction::Help, {}, "" },
    { "version", { "--version" }, CommandLineAction::Version, {}, "" },
    { "unknown option", { "--bogus" }, CommandLineAction::Usage, {}, "unknown option --bogus" },
    { "unknown short option", { "-x" }, CommandLineAction::Usage, {}, "unknown option -x" },
    { "a size without x", { "HERO.PCX", "--size", "20" }, CommandLineAction::Usage, {}, "bad size '20': give WxH" },
    { "a size without height", { "HERO.PCX", "--size=20x" }, CommandLineAction::Usage, {}, "bad size '20x': give WxH" },
    { "a value missing", { "HERO.PCX", "--size" }, CommandLineAction::Usage, {}, "--size needs a value" },
    { "an empty palette name", { "--palette=" }, CommandLineAction::Usage, {}, "--palette needs a file name" },
    { "two sheets", { "A.PCX", "B.PCX" }, CommandLineAction::Usage, {}, "one sheet only: 'B.PCX' is a second" },
    { "sizes without a sheet",
      { "--size", "8x8" },
      CommandLineAction::Usage,
      {},
      "--size and --count belong to a sheet: give its name too" },
};

TEST(CommandLine, ReadsItsOptions)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.name);
        // The parser expects the program's name first, as in argv, so the case's own arguments
        // start at the second place.
        std::vector<std::string> arguments { "bitpaint" };
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CommandLine line = parseCommandLine(arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.error, c.error);
        // For help, version and usage the options mean nothing. In "help wins", for one, the
        // sheet's name comes before --help, and what became of it is not checked.
        if (c.action != CommandLineAction::Run)
            continue;
        EXPECT_EQ(line.options.sheet, c.options.sheet);
        EXPECT_EQ(line.options.widthText, c.options.widthText);
        EXPECT_EQ(line.options.heightText, c.options.heightText);
        EXPECT_EQ(line.options.countText, c.options.countText);
        EXPECT_EQ(line.options.palette, c.options.palette);
        EXPECT_EQ(line.options.skipIntro, c.options.skipIntro);
    }
}

TEST(CommandLine, UsageNamesEveryOption)
{
    const std::string usage = commandLineUsage();
    // This list is kept by hand: a new option has to be added here for its place in the usage text
    // to be checked.
    for (const char* option : { "--size", "--count", "--palette", "--skip-intro", "--help", "--version" })
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// --version prints the version the title screen shows.
TEST(CommandLine, VersionIsTheTitleScreens)
{
    const std::string title = anim::kVersionLine;
    // Searching backwards from position 0 finds the word at the very start or not at all. It must
    // be an ASSERT, as the substr(8) below cuts off the 8 characters of "Version " and would throw
    // on a shorter line.
    ASSERT_EQ(title.rfind("Version ", 0), 0U) << title;
    EXPECT_EQ(versionLine(), "bitpaint " + title.substr(8) + "\n");
}

TEST(CommandLine, NamesLeadToTheSameFileFromTheWorkFolder)
{
    bp::test::TempFolder folder;
    namespace fs = std::filesystem;
    const fs::path root = fs::current_path();
    // The folders are real, but no HERO.PCX is put in them: names are worked out from the paths,
    // whether or not there is a file.
    fs::create_directories(root / "work");
    fs::create_directories(root / "start" / "art");
    // A name that leads into the work folder becomes plain, and a relative one that leads
    // elsewhere becomes a full path, since it would mean another file once the editor is in the
    // work folder. A full path outside it stays, and an empty name stays empty so that it still
    // means none.
    const struct {
        const char* given;
        fs::path start;
        std::string expected;
    } cases[] = {
        // Started in the work folder itself: names stay as typed.
        { "HERO.PCX", root / "work", "HERO.PCX" },
        // A file of the work folder, named from elsewhere: its plain name.
        { "../work/HERO.PCX", root / "start", "HERO.PCX" },
        { "art/HERO.PCX", root / "start", (root / "start" / "art" / "HERO.PCX").string() },
        { "/tmp/x/HERO.PCX", root / "start", "/tmp/x/HERO.PCX" },
        { "", root / "start", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        StartOptions options;
        options.sheet = c.given;
        options.palette = c.given;
        // The options are changed in place, and the sheet and the palette follow the same rule, so
        // one expected name serves for both.
        anchorStartPaths(options, c.start, root / "work");
        EXPECT_EQ(options.sheet, c.expected);
        EXPECT_EQ(options.palette, c.expected);
    }
}

// A sheet whose 32 x 16 places hold their number + 1 at the top left, with a
// palette whose entry 1 is (1, 2, 3).
void writeSheet(const std::string& name)
{
    files::PcxImage sheet;
    ASSERT_EQ(sheet.makeBlank(), files::PcxResult::Ok);
    // Ten places of 32 fit across the 320 pixels, so the last two go on the second row: i = 11
    // gives 1 * 16 * 320 + 1 * 32 = 5152, which holds 12.
    for (int i = 0; i < 12; ++i)
        sheet.pixels()[(i / 10) * 16 * 320 + (i % 10) * 32] = static_cast<uint8_t>(i + 1);
    // A palette entry takes three bytes, so entry 1 is bytes 3 to 5.
    sheet.palette()[3] = 1;
    sheet.palette()[4] = 2;
    sheet.palette()[5] = 3;
    ASSERT_EQ(sheet.save(name), files::PcxResult::Ok);
}

// The sizes, count and name are those of the set the editor holds at the end. Where the sheet is
// refused, they are the untitled 24 x 24 set of 60 it starts with.
struct StartCase {
    const char* name;
    StartOptions start;
    const char* message;  // told in the editor; empty: none
    int16_t width;
    int16_t height;
    int16_t count;
    const char* fileName;
};

// With 64 x 64 sprites, 320 / 64 = 5 fit across and 200 / 64 = 3 down, so 20 asked for become 15
// and the sheet still opens. The other messages leave the sheet unopened.
const StartCase kStarts[] = {
    { "sheet with its sizes", { "HERO.PCX", "32", "16", "12", "", false }, "", 32, 16, 12, "HERO.PCX" },
    { "the dialog's defaults", { "HERO.PCX", "", "", "", "", false }, "", 24, 24, 60, "HERO.PCX" },
    { "too many", { "HERO.PCX", "64", "64", "20", "", false }, "Too many - Using 15", 64, 64, 15, "HERO.PCX" },
    { "missing file", { "NOSUCH.PCX", "32", "16", "12", "", false }, "Can't open file", 24, 24, 60, "" },
    { "bad size", { "HERO.PCX", "1", "16", "12", "", false }, "Dimensions must be 2 - 64", 24, 24, 60, "" },
    { "bad count", { "HERO.PCX", "32", "16", "0", "", false }, "Number of bitmaps must be 1 - 99", 24, 24, 60, "" },
};

TEST(StartOptions, SheetOpensAsOpenWould)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    writeSheet("HERO.PCX");
    for (const StartCase& c : kStarts) {
        SCOPED_TRACE(c.name);
        HeadlessMachine machine;
        EditorRun run(machine);
        // Enter is queued just where a message is due; without one it would go to the editor
        // itself as a key.
        if (*c.message != '\0')
            machine.key(platform::key::Enter);  // OK on the message
        test::exitWithoutSaving(machine);
        ASSERT_EQ(run.run(c.start), 0);
        // Steps left over would mean that the editor ended before it had taken the whole script.
        EXPECT_EQ(machine.stepsLeft(), 0U);
        if (*c.message != '\0') {
            EXPECT_TRUE(run.toldUser(c.message, 4));
        }
        const doc::Document& document = *run.state.document;
        EXPECT_EQ(document.spriteWidth(), c.width);
        EXPECT_EQ(document.spriteHeight(), c.height);
        EXPECT_EQ(document.spriteCount(), c.count);
        EXPECT_EQ(document.fileName(), c.fileName);
        // An empty name marks the cases where nothing was opened. In the others the first sprite
        // starts at the sheet's top left whatever its size, so its first pixel is 1 in all of
        // them.
        if (*c.fileName != '\0') {
            // The sprites were cut from the sheet, and its palette is in use.
            EXPECT_EQ(document.sprites().frame(0)[0], 1);
            EXPECT_EQ(machine.colours()[3], 1);
            EXPECT_EQ(machine.colours()[5], 3);
        }
    }
}

TEST(StartOptions, PaletteLoadsAsOpenPaletteWould)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    // Any file's last 768 bytes are a palette.
    std::array<char, 800> bytes {};
    // The first 32 bytes stay 0 and are no part of the palette, which is bytes 32 to 799. Levels
    // run from 0 to 63 and start again: byte 33 holds 4, byte 95 holds 63 * 4 = 252 and byte 96
    // holds 0.
    for (std::size_t i = 32; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i - 32) % 64 * 4);  // files hold each level times 4
    std::ofstream("SUNSET.PAL", std::ios::binary).write(bytes.data(), bytes.size());
    for (const bool present : { true, false }) {
        SCOPED_TRACE(present ? "present" : "missing");
        HeadlessMachine machine;
        EditorRun run(machine);
        if (!present)
            machine.key(platform::key::Enter);  // OK on "Can't open file"
        test::exitWithoutSaving(machine);
        StartOptions start;
        start.palette = present ? "SUNSET.PAL" : "NOSUCH.PAL";
        ASSERT_EQ(run.run(start), 0);
        EXPECT_EQ(machine.stepsLeft(), 0U);
        // One line checks both rounds: the message must appear when the file is missing and must
        // not when it is there.
        EXPECT_EQ(run.toldUser("Can't open file", 4), !present);
        const uint8_t* palette = run.state.document->sheet().palette();
        // Loading divides by 4, so 252 in the file is 63 in the document. The cast comes first
        // because 252 in a signed char is negative. For the missing file the comparison must fail,
        // as the palette is then not the one written above.
        EXPECT_EQ(std::equal(palette, palette + 768, bytes.begin() + 32,
                             [](uint8_t a, char b) { return a == static_cast<uint8_t>(b) / 4; }),
                  present);
    }
}

}  // namespace
}  // namespace bp::shell
