// Open Palette and Save Palette (As) through their dialogs, with the real
// files they read and write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "files/PaletteFormats.h"
#include "files/PcxImage.h"
#include "platform/KeyCodes.h"
#include "sprite/PalettePicker.h"
#include "support/FileBytes.h"
#include "support/TestSupport.h"
#include "support/TextPalettes.h"
#include "ui/Colours.h"
#include "ui/InterfaceColours.h"

namespace bp::shell {
namespace {

namespace key = platform::key;

using platform::HeadlessMachine;
using test::chooseByKeys;
using test::EditorRun;

using bp::test::readBytes;
using bp::test::writeBytes;

// A palette file whose entry i is (i mod 64, 63 - i mod 64, 7), stored times 4,
// behind `padding` bytes of something else.
std::vector<uint8_t> paletteFile(std::size_t padding)
{
    std::vector<uint8_t> bytes(padding, 0x55);
    // The 0x0C marker and the 768 bytes after it make 769, so the whole file is padding + 769
    // bytes long. Entry 70 is (6, 57, 7), stored as 24, 228, 28; the largest value, 63 * 4 = 252,
    // still fits a byte.
    bytes.push_back(0x0C);
    for (int i = 0; i < 256; ++i)
        for (int v : { i % 64, 63 - i % 64, 7 })
            bytes.push_back(static_cast<uint8_t>(v * 4));
    return bytes;
}

// Expects a dialog's name field to be waiting. The field is cleared first, since the name would
// otherwise join whatever it already holds.
void typeName(HeadlessMachine& m, const std::string& name)
{
    test::clearField(m);
    m.type(name).key(key::Enter);
}

class PaletteCommands : public ::testing::Test {
protected:
    // Every test starts with its own copy of the data files, DEFAULT.PAL among them, so what one
    // test writes cannot reach the next.
    void SetUp() override { folder.copyDataFiles(); }
    bp::test::TempFolder folder;
    HeadlessMachine machine;
};

TEST_F(PaletteCommands, OpenPaletteTakesTheLastBytesOfAnyFile)
{
    // With 1000 bytes in front, the colours are right only if they are found by counting back from
    // the end of the file.
    writeBytes("COLOURS.BIN", paletteFile(1000));
    EditorRun run(machine);
    chooseByKeys(machine, 1, 5);
    typeName(machine, "colours.bin");  // found whatever the case
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);
    const EditorState& s = run.state;
    for (int i = 0; i < 256; ++i) {
        const uint8_t expected[3] = { static_cast<uint8_t>(i % 64), static_cast<uint8_t>(63 - i % 64), 7 };
        for (int c = 0; c < 3; ++c) {
            const auto at = static_cast<std::size_t>(i * 3 + c);
            // The palette must arrive in three places: the sheet, the document and the colours the
            // machine displays.
            ASSERT_EQ(s.document->sheet().palette()[at], expected[c]) << i;
            ASSERT_EQ(s.document->palette()[at], expected[c]) << i;
            ASSERT_EQ(machine.colours()[at], expected[c]) << i;
        }
    }
    // The name is kept as typed, not as the file is spelled on disk.
    EXPECT_EQ(s.paletteFileName, "colours.bin");
}

TEST_F(PaletteCommands, OpenPaletteFailuresChangeNothing)
{
    // A palette needs 768 bytes of colours, so 100 bytes cannot hold one.
    writeBytes("SHORT.PAL", std::vector<uint8_t>(100, 4));
    for (const char* name : { "MISSING.PAL", "SHORT.PAL" }) {
        SCOPED_TRACE(name);
        HeadlessMachine m;
        EditorRun run(m);
        chooseByKeys(m, 1, 5);
        typeName(m, name);
        // Answers the message that the file could not be opened.
        m.key(key::Enter);
        test::exitWithoutSaving(m);
        const auto before = readBytes("DEFAULT.PAL");
        ASSERT_EQ(run.run(), 0);
        // Nothing left in the script means the run asked for no fewer answers than were queued, so
        // the message did come up and the exit keys were used as meant.
        EXPECT_EQ(m.stepsLeft(), 0U);
        // The second argument is the colour the text is shown in, here under the default palette.
        EXPECT_TRUE(run.toldUser("Can't open file", 4));
        // The colours must still be those of the default palette: the last 768 bytes of its file,
        // divided by 4 to give the 0 to 63 range of the display.
        for (std::size_t i = 0; i < 768; ++i)
            ASSERT_EQ(m.colours()[i], before[before.size() - 768 + i] >> 2) << i;
    }
}

// Both menu items write 0x0C and the palette times 4, which reads back.
TEST_F(PaletteCommands, SavePaletteAndSavePaletteAsWriteThePaletteFile)
{
    for (int item : { 6, 7 }) {
        SCOPED_TRACE(item);
        // A name of its own for each item, so that the second pass does not meet the first one's
        // file and its question about overwriting.
        const std::string name = "OUT" + std::to_string(item) + ".PAL";
        HeadlessMachine m;
        EditorRun run(m);
        chooseByKeys(m, 1, item);
        typeName(m, name);
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        const auto bytes = readBytes(name);
        // One marker byte and 256 colours of three bytes: 1 + 768.
        ASSERT_EQ(bytes.size(), 769U);
        EXPECT_EQ(bytes[0], 0x0C);
        for (std::size_t i = 0; i < 768; ++i)
            ASSERT_EQ(bytes[1 + i], run.state.document->sheet().palette()[i] * 4) << i;
        // Saving also makes the typed name the current palette's name.
        EXPECT_EQ(run.state.paletteFileName, name);
    }
}

TEST_F(PaletteCommands, DefaultPaletteIsNeverOverwritten)
{
    const auto before = readBytes("DEFAULT.PAL");
    // The same file spelled three ways, so a plain comparison of the typed text with DEFAULT.PAL
    // would let two of them through.
    for (const char* name : { "DEFAULT.PAL", "default.pal", "./Default.Pal" }) {
        SCOPED_TRACE(name);
        HeadlessMachine m;
        EditorRun run(m);
        chooseByKeys(m, 1, 6);
        typeName(m, name);
        m.key(key::Enter);
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(m.stepsLeft(), 0U);
        EXPECT_TRUE(run.toldUser("Cannot overwrite DEFAULT.PAL", 1));
        // The refusal takes the place of the usual question for an existing file, so there is no
        // Yes that could replace it.
        EXPECT_FALSE(run.toldUser("File exists - Overwrite?", 4));
        EXPECT_EQ(readBytes("DEFAULT.PAL"), before);
    }
}

TEST_F(PaletteCommands, ExistingPaletteFileIsReplacedOnlyAfterYes)
{
    for (uint16_t answer : { key::AltN, key::AltY }) {
        // Written afresh for each answer. Its three bytes are no palette, so the size alone tells
        // the outcome: 3 if kept, 769 if replaced.
        writeBytes("MINE.PAL", { 1, 2, 3 });
        HeadlessMachine m;
        EditorRun run(m);
        chooseByKeys(m, 1, 7);
        typeName(m, "MINE.PAL");
        m.key(answer);
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        EXPECT_TRUE(run.toldUser("File exists - Overwrite?", 4));
        EXPECT_EQ(readBytes("MINE.PAL").size(), answer == key::AltY ? 769U : 3U);
    }
}

TEST_F(PaletteCommands, FailedPaletteWritesAreTold)
{
    {
        EditorRun run(machine);
        chooseByKeys(machine, 1, 6);
        // The folder does not exist, so the file cannot even be created and the failure comes on
        // opening.
        typeName(machine, "NOFOLDER/X.PAL");
        machine.key(key::Enter);
        test::exitWithoutSaving(machine);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(machine.stepsLeft(), 0U);
        EXPECT_TRUE(run.toldUser("Can't open file", 4));
    }
    HeadlessMachine m;
    EditorRun run(m);
    chooseByKeys(m, 1, 6);
    typeName(m, "FULL.PAL");
    m.key(key::Enter);
    test::exitWithoutSaving(m);
    {
        // The file opens but cannot take all of its 769 bytes, so the failure comes on writing.
        // The block keeps the limit to the run alone, and it is lifted before the checks.
        test::FileSizeLimit limit(100);
        ASSERT_EQ(run.run(), 0);
    }
    EXPECT_EQ(m.stepsLeft(), 0U);
    EXPECT_TRUE(run.toldUser("Can't write file", 4));
    // A write that fails halfway must not leave a cut-off palette behind.
    EXPECT_FALSE(std::filesystem::exists("FULL.PAL"));
}

// Palettes of other tools open by their text; one of fewer than 256 colours
// makes the rest black and says how many it read.
TEST_F(PaletteCommands, OpenPaletteReadsPalettesOfOtherTools)
{
    struct Case {
        const char* name;
        std::string text;
        const char* told;  // nothing for a whole palette
    };
    // The text formats hold values from 0 to 255 and the display takes 0 to 63, so 4 8 255 must
    // come out as 1, 2, 63 in every case below.
    std::string whole = "JASC-PAL\n0100\n256\n";
    for (int i = 0; i < 256; ++i)
        whole += "4 8 255\n";
    const Case cases[] = {
        { "WARM.GPL", "GIMP Palette\nName: warm\n4 8 255 first\n0 128 3\n", "2 colours read - rest black" },
        { "sixteen.hex", [] {
              std::string hex;
              for (int i = 0; i < 16; ++i)
                  hex += "0408ff\n";
              return hex;
          }(),
          "16 colours read - rest black" },
        { "whole.pal", whole, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(c.name, std::vector<uint8_t>(c.text.begin(), c.text.end()));
        HeadlessMachine m;
        EditorRun run(m);
        chooseByKeys(m, 1, 5);
        typeName(m, c.name);
        // A whole palette brings up no message, and an Enter queued for it would go to the editor
        // instead.
        if (c.told != nullptr)
            m.key(key::Enter);
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(m.stepsLeft(), 0U);
        // Told in the interface's colours as the palette read gives them.
        const auto message = static_cast<uint8_t>(ui::shown(ui::kMessageColour));
        if (c.told != nullptr) {
            EXPECT_TRUE(run.toldUser(c.told, message));
        }
        EXPECT_FALSE(run.toldUser("Can't open file", message));
        EXPECT_EQ(m.colours()[0], 1);
        EXPECT_EQ(m.colours()[1], 2);
        EXPECT_EQ(m.colours()[2], 63);
        if (c.told != nullptr) {
            // Starts at the first entry the file did not give: entry 2, byte 6, for the GIMP
            // palette, the only text with "0 128" in it, and entry 16, byte 48, for the hex file.
            for (std::size_t i = 3 * (c.text.find("0 128") != std::string::npos ? 2 : 16); i < 768; ++i)
                ASSERT_EQ(m.colours()[i], 0) << i;
        }
    }
}

// A file that begins as another tool's text palette is read as one whatever
// its size, or refused with a message that names the line at fault, the
// colours unchanged; never taken as the raw bytes of its end.
TEST_F(PaletteCommands, TextPalettesAreReadWholeOrRefusedByTheirLine)
{
    bp::test::writeTextPalettes();
    struct Case {
        const char* name;
        const char* told;
        // Whether the colours are loaded. The message alone does not tell, since the palette with
        // too many colours brings one up and is still taken.
        bool taken;
    };
    const Case cases[] = {
        { "empty.gpl", "No colours in palette", false },
        { "binary.gpl", "Bad palette - line 2", false },
        { "bad.hex", "Bad palette - line 60000", false },
        { "minus.gpl", "Bad palette - line 3", false },
        { "count.pal", "Bad palette - line 7", false },
        { "zz.hex", "Bad palette - line 2", false },
        { "huge.gpl", "Palette file too large", false },
        { "greys.gpl", "100000 colours - first 256 read", true },
    };
    const auto before = readBytes("DEFAULT.PAL");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessMachine m;
        EditorRun run(m);
        chooseByKeys(m, 1, 5);
        typeName(m, c.name);
        m.key(key::Enter);
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(m.stepsLeft(), 0U);
        // Looked up after the run, because a palette that was taken can move the message colour to
        // another entry.
        const auto message = static_cast<uint8_t>(ui::shown(ui::kMessageColour));
        EXPECT_TRUE(run.toldUser(c.told, message));
        EXPECT_FALSE(run.toldUser("Can't open file", message));
        for (std::size_t i = 0; i < 768; ++i) {
            // Entry n of the greys is (n, n, 9), brought down to six bits. Since only the first
            // 256 colours count, i / 3 stays within 0 to 255. A refused file must leave the
            // default palette's colours.
            const int expected = c.taken ? files::sixBit(static_cast<uint8_t>(i % 3 == 2 ? 9 : i / 3))
                                         : before[before.size() - 768 + i] >> 2;
            ASSERT_EQ(m.colours()[i], expected) << i;
        }
    }
}

// GIMP's Web palette: 216 colours of the levels 255, 204 ... 0, red slowest.
std::string webPaletteText()
{
    const int levels[6] = { 255, 204, 153, 102, 51, 0 };
    std::string text = "GIMP Palette\nName: Web\nColumns: 6\n#\n";
    // The index is read as three base-6 digits, red, green and blue. 86 is 2, 2, 2, giving 153 153
    // 153, and 212 is 5, 5, 2, giving 0 0 153.
    for (int i = 0; i < 216; ++i)
        text += std::to_string(levels[i / 36]) + " " + std::to_string(levels[i / 6 % 6]) + " "
            + std::to_string(levels[i % 6]) + "\n";
    return text;
}

// Loading a palette draws the interface with the entries nearest to its
// colours: Open Palette, Undo and Redo of it, recovery, and the command
// line's palette and sheet; back under DEFAULT.PAL every pixel is as before.
TEST_F(PaletteCommands, TheInterfaceTakesTheEntriesNearestToItsColours)
{
    const std::string web = webPaletteText();
    writeBytes("WEB.GPL", std::vector<uint8_t>(web.begin(), web.end()));
    // Grey 170 is nearest to 153 (entry 86 of the Web palette), the text's
    // blue to 0 0 153 (entry 212).
    constexpr uint8_t kWebFace = 86;
    constexpr uint8_t kWebText = 212;
    // Looks at 276 x 8 pixels of the bar at the top of a 320-pixel-wide screen. Each must be the
    // face or the text colour, and more than 100 must be text, so a bar without its words does not
    // pass.
    auto barShows = [](const std::vector<uint8_t>& screen, uint8_t face, uint8_t text) {
        int faces = 0;
        int texts = 0;
        for (int x = 4; x < 280; ++x)
            for (int y = 4; y < 12; ++y) {
                faces += screen[static_cast<std::size_t>(y * 320 + x)] == face;
                texts += screen[static_cast<std::size_t>(y * 320 + x)] == text;
            }
        return faces + texts == 276 * 8 && texts > 100;
    };
    {
        test::ScreenMarks marks { machine };
        EditorRun run(machine);
        // The vector handed back is filled when the run reaches this point in the script, so it
        // may be read only after run.run().
        std::vector<uint8_t>& start = marks.mark();
        chooseByKeys(machine, 1, 5);
        typeName(machine, "WEB.GPL");
        machine.key(key::Enter);  // "216 colours read - rest black"
        std::vector<uint8_t>& opened = marks.mark();
        machine.key(key::CtrlZ);
        std::vector<uint8_t>& undone = marks.mark();
        machine.key(key::CtrlY);
        std::vector<uint8_t>& redone = marks.mark();
        test::exitWithoutSaving(machine);
        marks.watch(run);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(machine.stepsLeft(), 0U);
        EXPECT_TRUE(barShows(start, 7, 1));
        EXPECT_TRUE(barShows(opened, kWebFace, kWebText));
        // Compares the entire screen, not just the bar, so any part left in the other palette's
        // entries fails.
        EXPECT_TRUE(start == undone) << "undone, the screen is as it was";
        EXPECT_TRUE(opened == redone) << "redone, the screen is as after the load";
    }
    // A sheet of that palette, as a sheet imported from elsewhere has its own.
    {
        // Builds the sheet without the editor, so that the run which opens it meets this palette
        // in the sheet alone.
        files::PcxImage sheet;
        ASSERT_EQ(sheet.makeBlank(), files::PcxResult::Ok);
        ASSERT_EQ(sheet.loadPalette("WEB.GPL"), files::PcxResult::Ok);
        ASSERT_EQ(sheet.save("WEB.PCX"), files::PcxResult::Ok);
    }
    // A set recovered after a death, its journal holding the palette opened.
    {
        HeadlessMachine m;
        EditorRun run(m);
        // Keeps the journal after this run ends, for the next block to recover from; the two
        // blocks must stay in this order.
        run.keepJournal = true;
        chooseByKeys(m, 1, 5);
        typeName(m, "WEB.GPL");
        m.key(key::Enter);
        // The script stops here with no exit queued. The program asks for more input, the machine
        // throws, and the run ends with its work unsaved.
        m.idle(3);
        EXPECT_THROW(run.run(), platform::ScriptExhausted);
    }
    {
        HeadlessMachine m;
        test::ScreenMarks marks { m };
        EditorRun run(m);
        m.key(key::Enter);  // "Recover unsaved work?": Yes
        std::vector<uint8_t>& recovered = marks.mark();
        test::exitWithoutSaving(m);
        marks.watch(run);
        ASSERT_EQ(run.run(), 0);
        EXPECT_EQ(m.stepsLeft(), 0U);
        EXPECT_TRUE(run.toldUser("Recover unsaved work? (unnamed)", 1));
        EXPECT_TRUE(barShows(recovered, kWebFace, kWebText));
    }
    // The command line's palette (its message answered) and sheet.
    for (const bool palette : { true, false }) {
        SCOPED_TRACE(palette ? "--palette" : "a sheet");
        HeadlessMachine m;
        test::ScreenMarks marks { m };
        EditorRun run(m);
        // Loading the palette by itself reports that only 216 colours were read, which waits for
        // an answer; the sheet carries a full palette and brings up no message.
        if (palette)
            m.key(key::Enter);
        std::vector<uint8_t>& started = marks.mark();
        test::exitWithoutSaving(m);
        marks.watch(run);
        StartOptions options;
        (palette ? options.palette : options.sheet) = palette ? "WEB.GPL" : "WEB.PCX";
        ASSERT_EQ(run.run(options), 0);
        EXPECT_EQ(m.stepsLeft(), 0U);
        EXPECT_TRUE(barShows(started, kWebFace, kWebText));
    }
}

// Save Palette As writes a GIMP palette for .gpl and hex lines for .hex, and
// each opens again to the same colours.
TEST_F(PaletteCommands, SavePaletteAsWritesTheFormatTheNameAsksFor)
{
    struct Case {
        const char* name;
        // Empty for hex, which has no heading. That check then passes for any text, and the format
        // rests on the file reading back below.
        const char* begins;
    };
    // The endings differ in case, so the format must be chosen whatever the case of the name.
    for (const Case& c : { Case { "OUT.gpl", "GIMP Palette\nName: OUT\n" }, Case { "out.HEX", "" } }) {
        SCOPED_TRACE(c.name);
        HeadlessMachine m;
        EditorRun run(m);
        chooseByKeys(m, 1, 7);
        typeName(m, c.name);
        test::exitWithoutSaving(m);
        ASSERT_EQ(run.run(), 0);
        const auto bytes = readBytes(c.name);
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_TRUE(text.starts_with(c.begins)) << text.substr(0, 40);
        // Points into the state of the run, so it is valid only while `run` lives.
        const uint8_t* palette = run.state.document->sheet().palette();
        files::PcxImage again;
        ASSERT_EQ(again.loadPalette(c.name), files::PcxResult::Ok);
        // All 256 entries are written, so the file reads back without the black remainder of a
        // shorter palette.
        EXPECT_EQ(again.paletteEntries(), 256);
        for (std::size_t i = 0; i < 768; ++i)
            ASSERT_EQ(again.palette()[i], palette[i]) << i;
    }
}

}  // namespace
}  // namespace bp::shell
