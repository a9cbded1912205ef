// bitpaint-export with colour cycles: the GIF read back with Pillow frame by
// frame shows each frame's colours as cycled at its time, --cycle replaces
// the settings file's ranges, and --json and --c carry them for engines.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "doc/Document.h"
#include "export/Commands.h"
#include "files/SheetSettings.h"
#include "gfx/ColourCycles.h"
#include "platform/ColourTable.h"
#include "files/SheetFiles.h"
#include "support/TestSupport.h"

namespace bp::exporter {
namespace {

using files::test::Bytes;
using files::test::readBytes;
using test::pillowPython;
using test::run;

// Writes each frame's RGB beside `stem` and prints the frame count.
const char* const kPillowFrames = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
print(im.n_frames)
for i in range(im.n_frames):
    im.seek(i)
    open('%s.%d.rgb' % (sys.argv[2], i), 'wb').write(im.convert('RGB').tobytes())
)";

class CycleExportTest : public ::testing::Test {
protected:
    static constexpr int16_t kSide = 4;

    void SetUp() override
    {
        folder.copyDataFiles();
        if (pillowPython().empty())
            GTEST_SKIP() << "Pillow is not installed";
        ASSERT_EQ(document.makeBlank(), files::PcxResult::Ok);
        // One still sprite of entries 16 to 31, each a colour of its own.
        for (int p = 0; p < kSide * kSide; ++p)
            document.sprites().frame(0)[p] = static_cast<uint8_t>(16 + p);
        for (int e = 16; e < 32; ++e) {
            document.palette()[e * 3] = static_cast<uint8_t>(e * 2);
            document.palette()[e * 3 + 1] = static_cast<uint8_t>(63 - e);
            document.palette()[e * 3 + 2] = static_cast<uint8_t>(e % 7 * 9);
        }
        document.layoutSheet();
        ASSERT_EQ(document.sheet().save("SHEET.PCX"), files::PcxResult::Ok);
        files::SheetSettings settings { kSide, kSide, 1, {} };
        settings.cycles = { kForward };
        ASSERT_TRUE(files::writeSheetSettings("SHEET.PCX", settings));
    }

    static int exportSheet(const std::string& arguments)
    {
        return run(std::string(BITPAINT_EXPORT_PROGRAM) + " SHEET.PCX " + arguments + " 2> errors.txt");
    }
    static std::string errors() { return test::fileText("errors.txt"); }

    // The GIF's frames as Pillow shows them, in RGB.
    static std::vector<Bytes> framesOf(const std::string& gif)
    {
        std::ofstream("frames.py") << kPillowFrames;
        std::vector<Bytes> frames;
        if (run(pillowPython() + " frames.py " + gif + " decoded > count.txt") != 0)
            return frames;
        const int count = std::stoi(test::fileText("count.txt"));
        for (int i = 0; i < count; ++i)
            frames.push_back(readBytes("decoded." + std::to_string(i) + ".rgb"));
        return frames;
    }

    // The still sprite in the colours the ranges give at `microseconds`.
    Bytes expectedAt(const std::vector<gfx::CycleRange>& cycles, uint64_t microseconds) const
    {
        std::array<uint8_t, 768> table {};
        gfx::cycledColours(document.palette(), cycles, microseconds, table.data());
        Bytes rgb;
        for (int p = 0; p < kSide * kSide; ++p) {
            const std::size_t at = static_cast<std::size_t>(document.sprites().frame(0)[p]) * 3;
            for (std::size_t c = 0; c < 3; ++c)
                rgb.push_back(platform::ColourTable::eightBit(table[at + c]));
        }
        return rgb;
    }

    static constexpr gfx::CycleRange kForward { 16, 31, 10'000, gfx::CycleDirection::Forward, true };
    bp::test::TempFolder folder;
    doc::Document document { 1, kSide, kSide };
};

TEST_F(CycleExportTest, AStillSpriteGivesTheCyclingAloneFrameByFrame)
{
    // Ten steps a second, a tenth of a second a frame: one step each, and 16
    // frames come round to the start.
    ASSERT_EQ(exportSheet("--gif out.gif --delay 100000 --cycle-frames 16"), 0) << errors();
    const std::vector<Bytes> frames = framesOf("out.gif");
    ASSERT_EQ(frames.size(), 16U);
    for (std::size_t f = 0; f < frames.size(); ++f)
        EXPECT_EQ(frames[f], expectedAt({ kForward }, f * 100'000)) << "frame " << f;
    EXPECT_NE(frames[1], frames[0]);
    // The next frame after the last would be the first again.
    EXPECT_EQ(expectedAt({ kForward }, 16 * 100'000), frames[0]);
}

TEST_F(CycleExportTest, ADelayUnderHalfAHundredthIsRaisedToOneAndSaidSo)
{
    // A GIF's delays are whole hundredths of a second: a shorter one would
    // store none, and every frame would show the colours of time 0.
    struct Case {
        const char* delay;
        const char* note;  // what standard error says; empty: nothing
    };
    const Case cases[] = {
        { "0", "0 microseconds is under half of one: each frame of out.gif shows for 10000 microseconds" },
        { "3000", "3000 microseconds is under half of one: each frame of out.gif shows for 10000 microseconds" },
        { "4999", "4999 microseconds is under half of one" },
        { "5000", "" },
        { "14999", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        ASSERT_EQ(exportSheet(std::string("--gif out.gif --cycle-frames 4 --cycle 16-31@100 --delay ") + c.delay), 0)
            << errors();
        if (*c.note == '\0')
            EXPECT_EQ(errors(), "");
        else
            EXPECT_NE(errors().find(c.note), std::string::npos) << errors();
        // A hundredth a frame at a hundred steps a second: one step a frame.
        const std::vector<Bytes> frames = framesOf("out.gif");
        ASSERT_EQ(frames.size(), 4U);
        const std::vector<gfx::CycleRange> given { { 16, 31, 100'000, gfx::CycleDirection::Forward, true } };
        for (std::size_t f = 0; f < frames.size(); ++f)
            EXPECT_EQ(frames[f], expectedAt(given, f * 10'000)) << "frame " << f;
        EXPECT_NE(frames[1], frames[0]);
        ASSERT_EQ(run(pillowPython() + " -c \"from PIL import Image; im = Image.open('out.gif'); "
                      "print(im.info['duration'])\" > duration.txt"),
                  0);
        EXPECT_EQ(test::fileText("duration.txt"), "10\n");
    }
}

TEST_F(CycleExportTest, CycleOptionsReplaceTheSettingsFilesRanges)
{
    const std::vector<gfx::CycleRange> given { { 16, 23, 5'000, gfx::CycleDirection::PingPong, true },
                                               { 24, 31, 2'500, gfx::CycleDirection::Backward, true } };
    ASSERT_EQ(exportSheet("--gif out.gif --delay 200000 --cycle-frames 12 --cycle 16-23@5:pingpong --cycle 24-31@2.5:reverse"),
              0)
        << errors();
    const std::vector<Bytes> frames = framesOf("out.gif");
    ASSERT_EQ(frames.size(), 12U);
    for (std::size_t f = 0; f < frames.size(); ++f)
        EXPECT_EQ(frames[f], expectedAt(given, f * 200'000)) << "frame " << f;
}

TEST_F(CycleExportTest, JsonAndCCarryTheRangesForEngines)
{
    ASSERT_EQ(exportSheet("--sheet out.png --json out.json --c out.h --cycle 16-31@2.5:pingpong --cycle 40-47@1"), 0)
        << errors();
    const std::string check = "import json; m = json.load(open('out.json'))['meta']['cycles']; "
                              "assert m == [{'from': 16, 'to': 31, 'speed': 2.5, 'direction': 'pingpong'}, "
                              "{'from': 40, 'to': 47, 'speed': 1, 'direction': 'forward'}], m";
    EXPECT_EQ(run(pillowPython() + " -c \"" + check + "\" 2> json.txt"), 0) << test::fileText("json.txt");

    std::ofstream("main.c") << "#include <stdio.h>\n#include \"out.h\"\nint main(void) {\n"
                               "    for (int i = 0; i < OUT_CYCLE_COUNT; ++i)\n"
                               "        printf(\"%d %d %u %d\\n\", out_cycles[i].first, out_cycles[i].last,\n"
                               "               (unsigned)out_cycles[i].speed, out_cycles[i].direction);\n"
                               "    return out_sprites[0][0] == 16 ? 0 : 1;\n}\n";
    ASSERT_EQ(run("cc -std=c99 -Wall -Wextra -Werror -o shown main.c 2> cc.txt"), 0) << test::fileText("cc.txt");
    ASSERT_EQ(run("./shown > shown.txt"), 0);
    EXPECT_EQ(test::fileText("shown.txt"), "16 31 2500 2\n40 47 1000 0\n");
}

TEST_F(CycleExportTest, BadCyclesAreRefusedAndWriteNothing)
{
    const std::array<std::array<const char*, 2>, 4> cases { {
        { "--gif out.gif --cycle 31-16@2", "bad cycle '31-16@2'" },
        { "--gif out.gif --cycle 16-31@2:sideways", "bad cycle '16-31@2:sideways'" },
        { "--gif out.gif --cycle-frames 0", "bad cycle frames '0'" },
        { "--palette out.gpl --cycle-frames 4", "--cycle-frames belongs to --gif" },
    } };
    for (const auto& [arguments, message] : cases) {
        EXPECT_NE(exportSheet(arguments), 0) << arguments;
        EXPECT_NE(errors().find(message), std::string::npos) << arguments << ": " << errors();
        EXPECT_FALSE(std::filesystem::exists("out.gif"));
    }
}

}  // namespace
}  // namespace bp::exporter
