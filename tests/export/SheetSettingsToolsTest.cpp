// The companion commands and the settings file beside a sheet: the exporter
// takes the size, count and animations it is not given from it, and the
// importer writes one for the sheet it makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "doc/Document.h"
#include "export/Commands.h"
#include "files/SheetFiles.h"
#include "files/SheetSettings.h"
#include "support/TestSupport.h"

namespace bp::exporter {
namespace {

using files::test::readBytes;
using test::run;

// The tests spell these same values out as options, so a change here must be made there too: 16x12
// is the size, 20 the count, and an animation saved with 120 is walk=1-4@120. The 0 of the second
// stands for a tag given without an @ part, jump=5-8,7.
const files::SheetSettings kSaved { 16, 12, 20, { { "walk", "1-4", 120 }, { "jump", "5-8,7", 0 } } };

class SheetSettingsTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.copyDataFiles();
        ASSERT_EQ(document.makeBlank(), files::PcxResult::Ok);
        // The fixed seed makes runs of one build repeat the same picture. Colours start at 1, so
        // no pixel is 0, and frames filled at random differ enough that a wrong cut or order shows
        // in the compared bytes.
        std::mt19937 random(5);
        std::uniform_int_distribution<int> colour(1, 255);
        for (int16_t i = 0; i < 20; ++i)
            for (int p = 0; p < 16 * 12; ++p)
                document.sprites().frame(i)[p] = static_cast<uint8_t>(colour(random));
        document.layoutSheet();
        ASSERT_EQ(document.sheet().save("SHEET.PCX"), files::PcxResult::Ok);
    }

    // bitpaint-export of SHEET.PCX into the folder `out` (sheet picture and
    // JSON); the exit code.
    static int exportInto(const std::string& out, const std::string& options)
    {
        std::filesystem::create_directory(out);
        // Both names and options go into the command unquoted, so `out` must hold no spaces. Each
        // run overwrites errors.txt, so errors() tells of the latest run alone.
        return run(std::string(BITPAINT_EXPORT_PROGRAM) + " SHEET.PCX --sheet " + out + "/s.png --json " + out
                   + "/s.json " + options + " 2> errors.txt");
    }
    static int importSheet(const std::string& arguments)
    {
        return run(std::string(BITPAINT_IMPORT_PROGRAM) + " " + arguments + " > said.txt 2> errors.txt");
    }
    static std::string errors() { return test::fileText("errors.txt"); }
    static void expectSameOutputs(const std::string& a, const std::string& b)
    {
        // Two empty pictures would compare equal, hence this check first. A failed ASSERT here
        // leaves the helper, not the test that called it.
        ASSERT_FALSE(readBytes(a + "/s.png").empty());
        EXPECT_EQ(readBytes(a + "/s.png"), readBytes(b + "/s.png"));
        EXPECT_EQ(test::fileText(a + "/s.json"), test::fileText(b + "/s.json"));
    }

    bp::test::TempFolder folder;
    doc::Document document { 20, 16, 12 };
};

TEST_F(SheetSettingsTools, ExportWithoutOptionsIsExportWithTheSavedOnes)
{
    ASSERT_TRUE(files::writeSheetSettings("SHEET.PCX", kSaved));
    ASSERT_EQ(exportInto("plain", ""), 0) << errors();
    ASSERT_EQ(exportInto("given", "--size 16x12 --count 20 --tag walk=1-4@120 --tag jump=5-8,7"), 0) << errors();
    expectSameOutputs("plain", "given");
    // Equal outputs could both lack the animations; this shows that the saved ones arrived.
    EXPECT_NE(test::fileText("plain/s.json").find("\"walk\""), std::string::npos);
}

TEST_F(SheetSettingsTools, OptionsGivenWin)
{
    ASSERT_TRUE(files::writeSheetSettings("SHEET.PCX", kSaved));
    struct Case {
        std::string given;     // with the settings file there
        std::string same;      // the same export spelt out
    };
    // Giving any tag replaces the whole saved list, so the second case has idle but neither walk
    // nor jump. A count alone keeps the saved size and animations: 8 is enough, as jump reaches
    // frame 8. Giving the saved size again keeps everything saved.
    const Case cases[] = {
        // Another size: the saved count and animations belong to the saved cut.
        { "--size 8x8", "--size 8x8" },
        { "--count 5 --tag idle=2", "--size 16x12 --count 5 --tag idle=2" },
        { "--count 8", "--size 16x12 --count 8 --tag walk=1-4@120 --tag jump=5-8,7" },
        { "--size 16x12 --delay 50000", "--size 16x12 --count 20 --delay 50000 --tag walk=1-4@120 --tag jump=5-8,7" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        std::filesystem::remove_all("a");
        std::filesystem::remove_all("b");
        ASSERT_EQ(exportInto("a", c.given), 0) << errors();
        // The spelt-out one without the settings file.
        std::filesystem::rename("SHEET.PCX.bitpaint", "aside");
        // The exit code is checked only after the settings file is back under its own name, where
        // the next case's first export needs it.
        const int spelt = exportInto("b", c.same);
        std::filesystem::rename("aside", "SHEET.PCX.bitpaint");
        ASSERT_EQ(spelt, 0) << errors();
        expectSameOutputs("a", "b");
    }
}

TEST_F(SheetSettingsTools, ExportWithoutSizeOrUsableSettingsIsRefused)
{
    struct Case {
        const char* settings;  // nullptr: none
        const char* told;
    };
    // The last text has a full set of sizes, so its version is what gets it refused.
    for (const Case& c : { Case { nullptr, "no sprite size given (--size WxH)\n" },
                           Case { "[bitpaint]\nversion = 1\n[sprites]\nwidth = 99\n", "SHEET.PCX.bitpaint is damaged" },
                           Case { "[bitpaint]\nversion = 3\n[sprites]\nwidth = 16\nheight = 12\ncount = 20\n",
                                  "SHEET.PCX.bitpaint is of a later version" } }) {
        SCOPED_TRACE(c.told);
        std::filesystem::remove("SHEET.PCX.bitpaint");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the exporter starts.
        if (c.settings)
            std::ofstream("SHEET.PCX.bitpaint") << c.settings;
        std::filesystem::remove_all("out");
        EXPECT_EQ(exportInto("out", ""), 2);
        EXPECT_NE(errors().find(c.told), std::string::npos) << errors();
        EXPECT_FALSE(std::filesystem::exists("out/s.png"));
    }
}

TEST_F(SheetSettingsTools, ImportWritesTheSettingsOfTheSheetItMakes)
{
    ASSERT_EQ(exportInto("grid", "--size 16x12 --count 20"), 0) << errors();
    ASSERT_EQ(importSheet("BACK.PCX --size 16x12 --sheet grid/s.png --tag walk=1-4@120 --tag jump=5-8,7"), 0)
        << errors();
    EXPECT_EQ(readBytes("BACK.PCX"), readBytes("SHEET.PCX"));
    files::SheetSettings written;
    ASSERT_EQ(files::readSheetSettings("BACK.PCX", written), files::SettingsRead::Ok);
    EXPECT_EQ(written, kSaved);

    // Without tags: the sizes and count alone.
    ASSERT_EQ(importSheet("PLAIN.PCX --size 16x12 --sheet grid/s.png --count 7"), 0) << errors();
    // `written` still holds the animations read from BACK.PCX, so the comparison below also shows
    // that reading clears them.
    ASSERT_EQ(files::readSheetSettings("PLAIN.PCX", written), files::SettingsRead::Ok);
    EXPECT_EQ(written, (files::SheetSettings { 16, 12, 7, {} }));
}

TEST_F(SheetSettingsTools, ImportRefusesBadTagsAndWritesNothing)
{
    ASSERT_EQ(exportInto("grid", "--size 16x12 --count 20"), 0) << errors();
    // The sheet has 20 frames, so 1-21 reaches one too far. The others lack the = or the name,
    // have a space in the name, or give a delay or frame that is refused.
    for (const char* tag : { "walk=1-21", "walk", "=1-4", "two words=1", "walk=1-4@x", "walk=1@99999999",
                             "walk=1,a" }) {
        SCOPED_TRACE(tag);
        // The single quotes keep "two words=1" one argument in the shell.
        EXPECT_EQ(importSheet(std::string("BAD.PCX --size 16x12 --sheet grid/s.png --tag '") + tag + "'"), 2);
        EXPECT_FALSE(errors().empty());
        EXPECT_FALSE(std::filesystem::exists("BAD.PCX"));
        EXPECT_FALSE(std::filesystem::exists("BAD.PCX.bitpaint"));
    }
    // Each tag is fine alone; the repeated name is what is refused.
    EXPECT_EQ(importSheet("BAD.PCX --size 16x12 --sheet grid/s.png --tag a=1 --tag a=2"), 2);
    EXPECT_FALSE(std::filesystem::exists("BAD.PCX"));
}

}  // namespace
}  // namespace bp::exporter
