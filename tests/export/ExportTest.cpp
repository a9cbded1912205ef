// The companion command, run as a program on sheets saved by the editor's own
// save and by other programs: what it writes is read back with Pillow
// (frames, transparency, the grid, the GIF's frames, order, delays and loop),
// and what it refuses leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "doc/Document.h"
#include "export/Commands.h"
#include "export/Exporter.h"
#include "files/SheetFiles.h"
#include "platform/ColourTable.h"
#include "support/TestSupport.h"

namespace bp::exporter {
namespace {

using files::test::Bytes;
using files::test::readBytes;
using files::test::writeBytes;

using test::pillowPython;
using test::run;

// Prints one line for the picture (format, mode, size, transparency, frame
// count, loop) and one per frame (duration, disposal), and writes each
// frame's RGBA and, for indexed frames, its indexes beside the output name.
const char* const kPillowRead = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
frames = getattr(im, 'n_frames', 1)
print(im.format, im.mode, im.size[0], im.size[1], im.info.get('transparency', -1), frames, im.info.get('loop', -1))
for i in range(frames):
    im.seek(i)
    im.load()
    print(im.info.get('duration', -1), getattr(im, 'disposal_method', -1))
    open('%s.%d.rgba' % (sys.argv[2], i), 'wb').write(im.convert('RGBA').tobytes())
    if im.mode == 'P':
        open('%s.%d.idx' % (sys.argv[2], i), 'wb').write(im.tobytes())
)";

// One picture as kPillowRead reports it. The four vectors run in parallel, one entry a frame, and
// the -1 defaults match what the script prints for a value the picture does not have.
struct Picture {
    std::string format;
    std::string mode;
    int width { 0 };
    int height { 0 };
    int transparency { -1 };
    int frames { 0 };
    int loop { -1 };
    std::vector<int> durations;
    std::vector<int> disposals;
    std::vector<Bytes> rgba;
    std::vector<Bytes> indexes;  // empty for frames that are not indexed
};

// Runs the script, takes the numbers from its text output and the pixels from the files it leaves
// beside it. When Python fails, the result is a default Picture with frames 0 and empty vectors,
// so check frames before taking element 0.
Picture readWithPillow(const std::string& file)
{
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before Python starts.
    std::ofstream("read.py") << kPillowRead;
    Picture picture;
    if (run(pillowPython() + " read.py " + file + " decoded > decoded.txt") != 0)
        return picture;
    std::ifstream lines("decoded.txt");
    // The fields must be read in the order of the script's first print.
    lines >> picture.format >> picture.mode >> picture.width >> picture.height >> picture.transparency
        >> picture.frames >> picture.loop;
    for (int i = 0; i < picture.frames; ++i) {
        int duration = 0;
        int disposal = 0;
        lines >> duration >> disposal;
        picture.durations.push_back(duration);
        picture.disposals.push_back(disposal);
        const std::string stem = "decoded." + std::to_string(i);
        picture.rgba.push_back(readBytes(stem + ".rgba"));
        // The script writes indexes only for a frame in mode P. Other frames get an empty entry,
        // which keeps this vector in step with the others.
        picture.indexes.push_back(std::filesystem::exists(stem + ".idx") ? readBytes(stem + ".idx") : Bytes {});
    }
    return picture;
}

// Fixture for the tests that run the command on a saved sheet. SHEET.PCX is the input, and the
// document it was saved from gives the expected pixels and colours.
class ExportTest : public ::testing::Test {
protected:
    // At 24 pixels wide, 13 sprites fit in a sheet row of 320 and 8 pixels are left over, so 20
    // sprites take two rows and the last is partly empty. The tests repeat these numbers in their
    // option strings.
    static constexpr int16_t kWidth = 24;
    static constexpr int16_t kHeight = 16;
    static constexpr int16_t kCount = 20;

    // Without Pillow the whole test is skipped. The seed is a constant, and the expected values
    // are taken from the document, not written down, so the tests do not depend on which numbers
    // the library draws.
    void SetUp() override
    {
        folder.copyDataFiles();
        if (pillowPython().empty())
            GTEST_SKIP() << "Pillow is not installed";
        // Every sprite different, a quarter of its pixels colour 0.
        std::mt19937 random(16);
        // The range starts at 1 so that colour 0 comes only from the draw below, which keeps the
        // clear pixels at about a quarter.
        std::uniform_int_distribution<int> colour(1, 255);
        std::bernoulli_distribution clear(0.25);
        ASSERT_EQ(document.makeBlank(), files::PcxResult::Ok);
        for (int16_t i = 0; i < kCount; ++i) {
            uint8_t* frame = document.sprites().frame(i);
            for (int p = 0; p < kWidth * kHeight; ++p)
                frame[p] = clear(random) ? 0 : static_cast<uint8_t>(colour(random));
        }
        // As the editor's Save writes it.
        document.layoutSheet();
        // The tests read this file back or damage copies of it, so a failed save stops here,
        // before a test body runs.
        ASSERT_EQ(document.sheet().save("SHEET.PCX"), files::PcxResult::Ok);
    }

    // Adds no size or count of its own, so that tests can give wrong ones or none. Both strings go
    // to a shell unquoted, and errors.txt is overwritten on each call.
    int exportSheet(const std::string& sheet, const std::string& arguments)
    {
        return run(std::string(BITPAINT_EXPORT_PROGRAM) + " " + sheet + " " + arguments + " 2> errors.txt");
    }

    static std::string errors() { return test::fileText("errors.txt"); }

    // Sprite i as Pillow shows it: the palette's colours, colour 0 clear.
    Bytes expectedRgba(int16_t i) const
    {
        const uint8_t* frame = document.sprites().frame(i);
        const uint8_t* palette = document.palette();
        Bytes rgba;
        // Three colour bytes and one alpha byte a pixel: index 5 takes palette components 15 to
        // 17, each widened to eight bits.
        for (int p = 0; p < kWidth * kHeight; ++p) {
            for (int k = 0; k < 3; ++k)
                rgba.push_back(platform::ColourTable::eightBit(palette[3 * frame[p] + k]));
            // Alpha depends on the index, not the colour: another entry with the same RGB as entry
            // 0 is still opaque.
            rgba.push_back(frame[p] == 0 ? 0 : 255);
        }
        return rgba;
    }

    // Equal alpha everywhere, equal colour wherever the pixel shows.
    static void expectSameRgba(const Bytes& actual, const Bytes& expected, const std::string& what)
    {
        // Fatal, since the loop indexes both by the expected size. An ASSERT in here leaves only
        // this helper; the calling test records the failure and carries on.
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (std::size_t p = 0; p < expected.size(); p += 4) {
            ASSERT_EQ(actual[p + 3], expected[p + 3]) << what << " alpha of pixel " << p / 4;
            // A clear pixel's colour is never seen, so whatever the file stores there is accepted.
            if (expected[p + 3] != 0) {
                for (std::size_t k = 0; k < 3; ++k)
                    ASSERT_EQ(actual[p + k], expected[p + k]) << what << " colour of pixel " << p / 4;
            }
        }
    }

    // The sprite's 24 * 16 = 384 indexes, row by row, to compare with Picture::indexes.
    Bytes spriteBytes(int16_t i) const
    {
        const uint8_t* frame = document.sprites().frame(i);
        return Bytes(frame, frame + kWidth * kHeight);
    }

    bp::test::TempFolder folder;
    doc::Document document { kCount, kWidth, kHeight };
};

// Both views of each frame are checked: the raw indexes, which show that the palette order was
// kept, and the RGBA, which shows the colours and the clear pixels.
TEST_F(ExportTest, FramesAreIndexedPicturesOfEachSpriteWithColourZeroClear)
{
    ASSERT_EQ(exportSheet("SHEET.PCX", "--size 24x16 --count 20 --frames out"), 0) << errors();
    // Counts the entries of the folder, which the command made itself, so an extra file fails the
    // test as a missing one does.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("out"), std::filesystem::directory_iterator()),
              kCount);
    for (int16_t i = 0; i < kCount; ++i) {
        const std::string name = "out/" + frameFileName(i);
        const Picture picture = readWithPillow(name);
        ASSERT_EQ(picture.format, "PNG") << name;
        EXPECT_EQ(picture.mode, "P") << name;
        EXPECT_EQ(picture.width, kWidth) << name;
        EXPECT_EQ(picture.height, kHeight) << name;
        EXPECT_EQ(picture.transparency, 0) << name;
        // Fatal, because a picture that could not be read has no element 0.
        ASSERT_EQ(picture.frames, 1) << name;
        EXPECT_EQ(picture.indexes[0], spriteBytes(i)) << name;
        expectSameRgba(picture.rgba[0], expectedRgba(i), name);
    }
    // Names count from 1 with two digits. That is enough for the highest count, as 100 is refused.
    EXPECT_EQ(frameFileName(0), "sprite01.png");
    EXPECT_EQ(frameFileName(98), "sprite99.png");
}

// Works out for every pixel of the picture which sprite and which pixel of it belong there, for
// several grids. The last case also gives its options in the --name=value form.
TEST_F(ExportTest, TheSheetLaysTheSpritesOutInTheColumnsAndSpacingAsked)
{
    struct Case {
        const char* options;
        int columns;
        int spacing;
    };
    // 320 / 24 = 13 to a row, as on the sheet, unless told otherwise.
    for (const Case& c : { Case { "", 13, 0 }, Case { "--columns 4 --spacing 3", 4, 3 },
                           Case { "--columns 20", 20, 0 }, Case { "--columns=1 --spacing=1", 1, 1 } }) {
        SCOPED_TRACE(c.options);
        // Without this, the picture of the case before could be taken for this one's.
        std::filesystem::remove("grid.png");
        ASSERT_EQ(exportSheet("SHEET.PCX", std::string("--size 24x16 --count 20 --sheet grid.png ") + c.options), 0)
            << errors();
        const Picture picture = readWithPillow("grid.png");
        // Rounds up, so that a partly filled row counts: 20 sprites in 13 columns give 32 / 13 = 2
        // rows, and in 4 columns 23 / 4 = 5.
        const int rows = (kCount + c.columns - 1) / c.columns;
        ASSERT_EQ(picture.mode, "P");
        // Spacing lies between sprites only, not round the edge: 4 columns with 3 between them are
        // 96 + 9 = 105 wide, and their 5 rows 80 + 12 = 92 high.
        ASSERT_EQ(picture.width, c.columns * kWidth + (c.columns - 1) * c.spacing);
        ASSERT_EQ(picture.height, rows * kHeight + (rows - 1) * c.spacing);
        EXPECT_EQ(picture.transparency, 0);
        // Every pixel: a sprite's where one lies, colour 0 in the gaps.
        const Bytes& pixels = picture.indexes[0];
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // A cell is a sprite and the gap after it. With a spacing of 3, x = 25 is in
                // column 0 at k = 25, which is past the 24 pixels of the sprite and so in the gap.
                const int column = x / (kWidth + c.spacing);
                const int row = y / (kHeight + c.spacing);
                const int k = x % (kWidth + c.spacing);
                const int j = y % (kHeight + c.spacing);
                const int i = row * c.columns + column;
                // The test of i covers the cells after the last sprite: with 13 columns, cells 20
                // to 25 of the second row must be colour 0.
                const uint8_t expected = (k < kWidth && j < kHeight && i < kCount)
                    ? document.sprites().frame(static_cast<int16_t>(i))[j * kWidth + k]
                    : uint8_t { 0 };
                ASSERT_EQ(pixels[static_cast<std::size_t>(y * picture.width + x)], expected) << x << "," << y;
            }
        }
    }
}

// Each case names the sprites expected in play order, so a frame that is left out, merged with its
// equal neighbour or out of order shows up in the count or the pixels.
TEST_F(ExportTest, TheGifPlaysTheSequenceInOrderWithItsDelayAndLoops)
{
    struct Case {
        const char* options;
        std::vector<int16_t> frames;  // zero-based
        int duration;                 // milliseconds
    };
    // The options count sprites from 1 and the table from 0. A range may run down, and commas and
    // spaces both separate: '8-6, 2 2 20' plays 8, 7, 6, 2, 2, 20. Without --sequence all 20 play
    // once. Delays are given in microseconds, so 250000 is 250 ms.
    const Case cases[] = {
        // The player's start delay, 99,552 microseconds: ten hundredths.
        { "--sequence 1-8", { 0, 1, 2, 3, 4, 5, 6, 7 }, 100 },
        { "--sequence '8-6, 2 2 20'", { 7, 6, 5, 1, 1, 19 }, 100 },
        { "--sequence 3 --delay 250000", { 2 }, 250 },
        { "--sequence '1,2' --delay 20000", { 0, 1 }, 20 },
        { "--delay 1000000", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 }, 1000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        std::filesystem::remove("anim.gif");
        ASSERT_EQ(exportSheet("SHEET.PCX", std::string("--size 24x16 --count 20 --gif anim.gif ") + c.options), 0)
            << errors();
        const Picture picture = readWithPillow("anim.gif");
        ASSERT_EQ(picture.format, "GIF");
        EXPECT_EQ(picture.width, kWidth);
        EXPECT_EQ(picture.height, kHeight);
        EXPECT_EQ(picture.loop, 0) << "loops for ever";
        EXPECT_EQ(picture.transparency, 0);
        // Fatal, as the loop below indexes the picture's vectors by the expected frames.
        ASSERT_EQ(picture.frames, static_cast<int>(c.frames.size()));
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            EXPECT_EQ(picture.durations[f], c.duration) << "frame " << f;
            // Disposal 2 restores the background. Without it the sprite before would show through
            // the clear pixels of the next one.
            EXPECT_EQ(picture.disposals[f], 2) << "frame " << f << " is cleared before the next";
            expectSameRgba(picture.rgba[f], expectedRgba(c.frames[f]), "frame " + std::to_string(f));
        }
    }
}

// Builds one damaged sheet for each fault the reader tells apart, then runs these and a list of
// wrong options. The exit code is 1 when the sheet cannot be used and 2 when the command line is
// wrong.
TEST_F(ExportTest, FaultsAreToldWithTheirExitCodeAndWriteNothing)
{
    const Bytes cut = readBytes("SHEET.PCX");
    // 600 bytes are fewer than the 128 of a PCX header and the 769 of the palette block together,
    // so the file is too short whatever it holds.
    writeBytes("SHORT.PCX", Bytes(cut.begin(), cut.begin() + 600));
    // Body cut to a few bytes, the palette kept: the picture ends early.
    Bytes cutBody(140 + 769);
    // The 128 header bytes and 12 of the packed picture, followed by the whole palette block. The
    // size and both ends look right, so only unpacking the picture finds the fault.
    std::copy(cut.begin(), cut.begin() + 140, cutBody.begin());
    std::copy(cut.end() - 769, cut.end(), cutBody.begin() + 140);
    writeBytes("CUT.PCX", cutBody);
    Bytes notPcx = cut;
    // The first byte of a PCX file is its signature.
    notPcx[0] = 'G';
    writeBytes("NOTPCX.PCX", notPcx);
    Bytes noPalette = cut;
    // The palette block is a marker byte and 768 colour bytes, so the marker is 769 from the end.
    // Only the marker is spoilt here.
    noPalette[noPalette.size() - 769] = 0;
    writeBytes("NOPAL.PCX", noPalette);
    Bytes fourBit = cut;
    // Byte 3 of the header holds the bits per pixel.
    fourBit[3] = 4;
    writeBytes("FOURBIT.PCX", fourBit);
    std::filesystem::create_directory("FOLDER.PCX");

    struct Case {
        const char* name;
        const char* sheet;
        const char* options;
        int exitCode;
        const char* message;
    };
    // Added to every case, so that each refused run had three outputs it could have written. It
    // also brings the second --sheet of the "sheet twice" case, which is why that message names
    // grid.png.
    const std::string outputs = " --frames out --sheet grid.png --gif anim.gif";
    // For "count too many", a sheet of 320 by 200 holds 320 / 64 = 5 columns and 200 / 64 = 3 rows
    // of 64x64, so 15 sprites.
    const Case cases[] = {
        { "missing", "NONE.PCX", "--size 24x16", 1, "cannot open the sheet NONE.PCX: no such file" },
        { "folder", "FOLDER.PCX", "--size 24x16", 1, "not a file" },
        { "too short", "SHORT.PCX", "--size 24x16", 1, "is damaged: too short" },
        { "cut short", "CUT.PCX", "--size 24x16", 1, "is damaged: its picture is cut short" },
        { "not PCX", "NOTPCX.PCX", "--size 24x16", 1, "is damaged: not a PCX picture" },
        { "no palette", "NOPAL.PCX", "--size 24x16", 1, "is damaged: no palette" },
        { "four bits", "FOURBIT.PCX", "--size 24x16", 1, "256 colours in one plane" },
        { "size too small", "SHEET.PCX", "--size 1x16", 2, "bad size '1x16'" },
        { "size too large", "SHEET.PCX", "--size 24x65", 2, "bad size '24x65'" },
        { "size no x", "SHEET.PCX", "--size 24", 2, "bad size '24'" },
        { "size signed", "SHEET.PCX", "--size +24x16", 2, "bad size" },
        { "no size", "SHEET.PCX", "", 2, "no sprite size" },
        { "count zero", "SHEET.PCX", "--size 24x16 --count 0", 2, "bad count '0'" },
        { "count 100", "SHEET.PCX", "--size 24x16 --count 100", 2, "bad count '100'" },
        { "count too many", "SHEET.PCX", "--size 64x64 --count 16", 2, "only 15 sprites of 64x64 fit" },
        { "sequence past count", "SHEET.PCX", "--size 24x16 --count 20 --sequence 1-21", 2, "bad sequence '1-21'" },
        { "sequence letter", "SHEET.PCX", "--size 24x16 --sequence 1a", 2, "bad sequence '1a'" },
        { "sequence chained", "SHEET.PCX", "--size 24x16 --sequence 1-3-5", 2, "bad sequence" },
        { "sequence empty", "SHEET.PCX", "--size 24x16 --sequence ' , '", 2, "bad sequence" },
        { "delay", "SHEET.PCX", "--size 24x16 --delay -5", 2, "bad delay" },
        { "unknown option", "SHEET.PCX", "--size 24x16 --colour 3", 2, "unknown option --colour" },
        { "sheet twice", "SHEET.PCX", "--size 24x16 --sheet=other.png", 2,
          "--sheet is given twice ('other.png' and 'grid.png'): give it once" },
        { "palette twice", "SHEET.PCX", "--size 24x16 --palette x.hex --palette y.PAL", 2,
          "--palette is given twice ('x.hex' and 'y.PAL')" },
        { "count twice", "SHEET.PCX", "--size 24x16 --count 3 --count 4", 2, "--count is given twice" },
        { "two sheets", "SHEET.PCX", "--size 24x16 OTHER.PCX", 2, "one sheet only: 'OTHER.PCX' is a second" },
        { "delay twice", "SHEET.PCX", "--size 24x16 --delay 1000 --delay 1000", 2, "--delay is given twice" },
        { "margin too wide", "SHEET.PCX", "--size 24x16 --margin 65", 2, "bad margin '65'" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exportSheet(c.sheet, std::string(c.options) + outputs), c.exitCode);
        EXPECT_NE(errors().find(c.message), std::string::npos) << errors();
        EXPECT_FALSE(std::filesystem::exists("out"));
        EXPECT_FALSE(std::filesystem::exists("grid.png"));
        EXPECT_FALSE(std::filesystem::exists("anim.gif"));
    }
    // Nothing asked: a usage error, and the folder holds no stray file.
    EXPECT_EQ(exportSheet("SHEET.PCX", "--size 24x16"), 2);
    // The size is valid and no output is named, so this is the one usage error that needs a run
    // without the outputs string.
    EXPECT_NE(errors().find("nothing to write"), std::string::npos);
    // Looks over the folder once, after all the runs above, for temporary files left by any of
    // them.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Exit code 3 stands for an output that could not be written, apart from faults in the sheet or
// the options.
TEST_F(ExportTest, AnOutputThatCannotBeWrittenIsToldAndTheOldFileStays)
{
    // A folder with the output's name blocks the write whatever rights the user running the tests
    // has, which file permissions would not do for root.
    std::filesystem::create_directory("grid.png");
    EXPECT_EQ(exportSheet("SHEET.PCX", "--size 24x16 --sheet grid.png"), 3);
    EXPECT_NE(errors().find("cannot write grid.png"), std::string::npos) << errors();
    // Here it is the other way round: a plain file stands where the frames folder should be made,
    // and it must keep its bytes.
    writeBytes("frames", Bytes { 1, 2, 3 });
    EXPECT_EQ(exportSheet("SHEET.PCX", "--size 24x16 --frames frames"), 3);
    EXPECT_NE(errors().find("cannot make the folder frames"), std::string::npos) << errors();
    EXPECT_EQ(readBytes("frames"), (Bytes { 1, 2, 3 }));
}

// Sheets of the same picture written by other programs export the same
// colours as ours (their palettes may order the colours otherwise).
TEST_F(ExportTest, PeersSheetsExportTheSameColours)
{
    // The sheet's colours in file units, as the peers read pictures.
    const uint8_t* pixels = document.sheet().pixels();
    const uint8_t* palette = document.palette();
    Bytes rgb;
    for (int p = 0; p < gfx::kSurfaceBytes; ++p)
        for (int k = 0; k < 3; ++k)
            rgb.push_back(static_cast<uint8_t>(palette[3 * pixels[p] + k] * 4));
    {
        // The block closes the stream, so the picture is fully written before a converter opens
        // it.
        std::ofstream ppm("sheet.ppm", std::ios::binary);
        ppm << "P6\n320 200\n255\n";
        ppm.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    }
    // The tool is the program looked up before the command is run. Pillow's entry names true,
    // which is found anyway, because SetUp has already made sure of Pillow.
    struct Peer {
        const char* name;
        const char* tool;
        std::string command;
    };
    const Peer peers[] = {
        { "ImageMagick", "convert", "convert sheet.ppm -type Palette PCX:PEER.PCX" },
        { "netpbm", "ppmtopcx", "ppmtopcx -8bit sheet.ppm > PEER.PCX 2>/dev/null" },
        { "Pillow", "true",
          pillowPython() + " -c \"from PIL import Image; Image.open('sheet.ppm').quantize(256).save('PEER.PCX')\"" },
    };
    // All sprites in one row: one picture to compare.
    ASSERT_EQ(exportSheet("SHEET.PCX", "--size 24x16 --count 20 --sheet ours.png --columns 20"), 0) << errors();
    const Picture ours = readWithPillow("ours.png");
    ASSERT_EQ(ours.frames, 1);
    for (const Peer& peer : peers) {
        SCOPED_TRACE(peer.name);
        // A missing converter fails the test but does not end it: the remaining programs still get
        // their turn.
        if (run(std::string("command -v ") + peer.tool + " >/dev/null 2>&1") != 0) {
            ADD_FAILURE() << peer.tool << " is not installed";
            continue;
        }
        // Keeps the sheet of the program before from being read again if this one writes nothing.
        std::filesystem::remove("PEER.PCX");
        ASSERT_EQ(run(peer.command), 0);
        ASSERT_EQ(exportSheet("PEER.PCX", "--size 24x16 --count 20 --sheet theirs.png --columns 20"), 0) << errors();
        const Picture theirs = readWithPillow("theirs.png");
        ASSERT_EQ(theirs.frames, 1);
        ASSERT_EQ(theirs.width, ours.width);
        ASSERT_EQ(theirs.height, ours.height);
        ASSERT_EQ(theirs.rgba[0].size(), ours.rgba[0].size());
        // Only red, green and blue are compared. Another program may put a different colour at
        // index 0, so other pixels can be clear than in ours, and the alpha and the indexes may
        // rightly differ.
        for (std::size_t p = 0; p < ours.rgba[0].size(); p += 4)
            for (std::size_t k = 0; k < 3; ++k)
                ASSERT_EQ(theirs.rgba[0][p + k], ours.rgba[0][p + k]) << "pixel " << p / 4;
    }
}

// An output that is the sheet itself, or the same file as another output,
// under any spelling (a link, a hard link, another path to it) is refused
// with exit code 2 before anything is written.
TEST_F(ExportTest, OutputsThatAreTheSheetOrEachOtherAreRefused)
{
    // Kept to compare after each case, since most of the names below lead to this file.
    const Bytes sheet = readBytes("SHEET.PCX");
    std::filesystem::create_symlink("SHEET.PCX", "LINK.PCX");
    std::filesystem::create_hard_link("SHEET.PCX", "HARD.PCX");
    std::filesystem::create_directory("sub");
    std::filesystem::create_directory("linked");
    // The second frame's name in this folder is the sheet under another name, so a clash appears
    // only once the names of the single frames are looked at.
    std::filesystem::create_hard_link("SHEET.PCX", "linked/sprite02.png");
    writeBytes("old.png", Bytes { 1, 2, 3 });
    std::filesystem::create_symlink("old.png", "to-old.png");
    // This link leads to a file that does not exist yet. The two outputs still mean the same file,
    // which cannot be found by comparing existing files.
    std::filesystem::create_symlink("new.png", "to-new.png");
    struct Case {
        const char* options;
        const char* message;
    };
    const Case cases[] = {
        { "--sheet SHEET.PCX", "SHEET.PCX is the sheet SHEET.PCX itself" },
        { "--gif ./SHEET.PCX", "./SHEET.PCX is the sheet SHEET.PCX itself" },
        { "--gif sub/../SHEET.PCX", "is the sheet SHEET.PCX itself" },
        { "--sheet LINK.PCX", "LINK.PCX is the sheet SHEET.PCX itself" },
        { "--gif HARD.PCX", "HARD.PCX is the sheet SHEET.PCX itself" },
        { "--frames linked", "linked/sprite02.png is the sheet SHEET.PCX itself" },
        { "--sheet a.png --gif a.png", "a.png and a.png are the same file" },
        { "--sheet a.png --gif ./sub/../a.png", "a.png and ./sub/../a.png are the same file" },
        { "--frames out --sheet out/sprite01.png", "out/sprite01.png and out/sprite01.png are the same file" },
        { "--frames out --gif out/../out/sprite02.png", "out/sprite02.png and out/../out/sprite02.png are the same" },
        { "--sheet old.png --gif to-old.png", "old.png and to-old.png are the same file" },
        { "--sheet new.png --gif to-new.png", "new.png and to-new.png are the same file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        // The count of 20 puts sprite01.png and sprite02.png among the outputs, which the cases
        // with --frames need.
        EXPECT_EQ(exportSheet("SHEET.PCX", std::string("--size 24x16 --count 20 ") + c.options), 2);
        EXPECT_NE(errors().find(c.message), std::string::npos) << errors();
        EXPECT_EQ(readBytes("SHEET.PCX"), sheet);
        EXPECT_EQ(readBytes("old.png"), (Bytes { 1, 2, 3 }));
        // new.png would also appear if something were written through to-new.png.
        // linked/sprite01.png comes before the frame that clashes, so its absence shows that all
        // names are checked before the first frame is written.
        for (const char* name : { "a.png", "new.png", "out", "linked/sprite01.png" })
            EXPECT_FALSE(std::filesystem::exists(name)) << name;
    }
}

// Frames go into the frames folder itself: a link there is never followed
// (the file it leads to stays as it was, a missing one is not made). A
// failure partway says which outputs were written before it.
TEST_F(ExportTest, FramesAreNeverWrittenThroughLinksAndAFailureSaysWhatWasWritten)
{
    writeBytes("OUTSIDE.PNG", Bytes { 7, 7, 7 });
    std::filesystem::create_directory("out");
    // A link's target is relative to the folder the link is in, so this leads out of the frames
    // folder to the file made above.
    std::filesystem::create_symlink("../OUTSIDE.PNG", "out/sprite03.png");
    // Frames 1 and 2 are written, frame 3 meets the link and the run ends there, before the sheet
    // picture.
    EXPECT_EQ(exportSheet("SHEET.PCX", "--size 24x16 --count 6 --frames out --sheet grid.png"), 3);
    EXPECT_NE(errors().find("cannot write out/sprite03.png (a link: frames are never written through links); "
                            "written before it: out/sprite01.png to out/sprite02.png\n"),
              std::string::npos)
        << errors();
    EXPECT_EQ(readBytes("OUTSIDE.PNG"), (Bytes { 7, 7, 7 }));
    EXPECT_FALSE(std::filesystem::exists("grid.png"));
    // The frames written before the failure stay, and they are whole.
    for (int16_t i = 0; i < 2; ++i)
        EXPECT_EQ(readWithPillow("out/" + frameFileName(i)).indexes[0], spriteBytes(i)) << i;

    // remove() deletes the link itself and not the file it leads to.
    std::filesystem::remove("out/sprite03.png");
    std::filesystem::remove("out/sprite01.png");
    // Now the link is at the first frame and its target is missing, so writing through it would
    // make a new file outside the folder. With nothing written yet, the message must leave out its
    // "written before it" part.
    std::filesystem::create_symlink("../NOWHERE.PNG", "out/sprite01.png");
    EXPECT_EQ(exportSheet("SHEET.PCX", "--size 24x16 --count 6 --frames out"), 3);
    EXPECT_NE(errors().find("cannot write out/sprite01.png (a link"), std::string::npos) << errors();
    EXPECT_EQ(errors().find("written before it"), std::string::npos) << errors();
    EXPECT_FALSE(std::filesystem::exists("NOWHERE.PNG"));

    std::filesystem::remove("out/sprite01.png");
    // With the link gone, the frames and the sheet picture succeed and only the GIF is blocked, by
    // a folder of its name. The message lists outputs in the order they are written: the frames as
    // one range, then the sheet.
    std::filesystem::create_directory("anim.gif");
    EXPECT_EQ(exportSheet("SHEET.PCX", "--size 24x16 --count 3 --frames out --sheet grid.png --gif anim.gif"), 3);
    EXPECT_NE(errors().find("cannot write anim.gif; written before it: out/sprite01.png to out/sprite03.png, "
                            "grid.png\n"),
              std::string::npos)
        << errors();
}

// Output names up to the longest a folder takes are written.
TEST_F(ExportTest, LongOutputNamesAreWritten)
{
    // 255 is the longest file name common Linux file systems take. The lengths close to it would
    // fail if the command wrote first to a temporary name made by adding to the output's own.
    for (std::size_t length : { 200U, 235U, 245U, 255U }) {
        SCOPED_TRACE(length);
        // The four characters of ".png" count towards the length, so 255 means 251 letters and the
        // ending.
        const std::string name = std::string(length - 4, 'g') + ".png";
        EXPECT_EQ(exportSheet("SHEET.PCX", "--size 24x16 --count 20 --sheet " + name), 0) << errors();
        EXPECT_EQ(readWithPillow(name).format, "PNG");
        std::filesystem::remove(name);
    }
    // The long names must not leave temporary files behind either.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace bp::exporter
