// The importer, run as a program: sheets exported and imported again come
// back byte for byte, pictures written by Pillow and ImageMagick come in with
// the colours they hold, and what it refuses leaves nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "doc/Document.h"
#include "export/ColourMapping.h"
#include "export/Commands.h"
#include "export/Exporter.h"
#include "files/PaletteFormats.h"
#include "files/SheetFiles.h"
#include "support/TestSupport.h"
#include "support/TextPalettes.h"

namespace bp::exporter {
namespace {

using files::test::Bytes;
using files::test::readBytes;
using files::test::writeBytes;
using test::pillowPython;
using test::run;

// Both programs run as child processes, and all files of a test are named relative to the current
// directory. What a program printed is kept in two fixed files there, said.txt and errors.txt,
// which the next run overwrites, so said() and errors() have to be read before another program is
// started.
class ImportTest : public ::testing::Test {
protected:
    // The data files are copied first because two tests read DEFAULT.PAL. GTEST_SKIP inside SetUp
    // also keeps the test body from running, so no body has to ask again whether pillowPython() is
    // empty.
    void SetUp() override
    {
        folder.copyDataFiles();
        if (pillowPython().empty())
            GTEST_SKIP() << "Pillow is not installed";
    }

    // A sheet as the editor's Save writes it: `count` sprites of random
    // colours, a quarter of the pixels colour 0, on a blank sheet.
    std::unique_ptr<doc::Document> saveSheet(const std::string& name, int16_t width, int16_t height, int16_t count)
    {
        // The constructor takes the count first and then the size, while this helper takes the
        // size first. All three are int16_t, so the compiler would not notice a swap.
        auto document = std::make_unique<doc::Document>(count, width, height);
        EXPECT_EQ(document->makeBlank(), files::PcxResult::Ok);
        // The seed comes from the size and the count, so a case gets the same pixels on each run:
        // 24x16 with 20 sprites seeds 24000 + 160 + 20 = 24180.
        std::mt19937 random(static_cast<unsigned>(width * 1000 + height * 10 + count));
        // Starting at 1 leaves `clear` as the one source of colour 0, which the importer treats as
        // transparent.
        std::uniform_int_distribution<int> colour(1, 255);
        std::bernoulli_distribution clear(0.25);
        // No sprite wholly clear, as an import leaves out the clear cells
        // that end a grid.
        for (int16_t i = 0; i < count; ++i) {
            // The condition reads as (clear and p != 0), so pixel 0 of each sprite always gets a
            // colour from 1 to 255. That one pixel is enough to keep a sprite from being wholly
            // clear, even at 2x2, where four clear pixels in a row would come up now and then.
            uint8_t* frame = document->sprites().frame(i);
            for (int p = 0; p < width * height; ++p)
                frame[p] = clear(random) && p != 0 ? 0 : static_cast<uint8_t>(colour(random));
        }
        // The loop wrote into sprites(), but what is saved is sheet(), so the layout has to run
        // between the two.
        document->layoutSheet();
        // EXPECT and not ASSERT, here and in loadSheet: an ASSERT returns without a value and does
        // not compile in a function that returns one. After a failed save the test is marked as
        // failed but goes on.
        EXPECT_EQ(document->sheet().save(name), files::PcxResult::Ok);
        return document;
    }

    // Opens a sheet as the tests expect it to be: the size and the count come from the caller and
    // not from the file, so a test that passes the wrong ones looks at the wrong pixels. The
    // document is returned even when loading failed.
    std::unique_ptr<doc::Document> loadSheet(const std::string& name, int16_t width, int16_t height, int16_t count)
    {
        auto document = std::make_unique<doc::Document>(count, width, height);
        EXPECT_EQ(document->load(name), files::PcxResult::Ok);
        return document;
    }

    // Returns what run() gives for the program, which the tests compare with its exit codes: 0 for
    // success, 1 to 4 for the refusals. The arguments go into a command line as they stand, so a
    // name with a blank in it would need its own quotes.
    static int importSheet(const std::string& arguments)
    {
        return run(std::string(BITPAINT_IMPORT_PROGRAM) + " " + arguments + " > said.txt 2> errors.txt");
    }
    // Standard output is not caught here, so said() still holds the text of the last import after
    // an export. errors.txt is shared with importSheet and is overwritten.
    static int exportSheet(const std::string& arguments)
    {
        return run(std::string(BITPAINT_EXPORT_PROGRAM) + " " + arguments + " 2> errors.txt");
    }
    static std::string said() { return test::fileText("said.txt"); }
    static std::string errors() { return test::fileText("errors.txt"); }

    // A script reports through its exit code: a Python assert that fails or an exception makes it
    // nonzero, and callers compare the result with 0.
    static int python(const std::string& script)
    {
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file before Python opens it.
        std::ofstream("peer.py") << script;
        return run(pillowPython() + " peer.py");
    }

    // GoogleTest builds a new fixture object for each test, so each has its own folder, made
    // before SetUp copies the data files into it.
    bp::test::TempFolder folder;
};

// Each case goes SHEET.PCX, exporter, picture files, importer, BACK.PCX. Whole files are compared,
// so the palette and the layout of the sheet have to survive the trip as well as the sprites'
// pixels.
TEST_F(ImportTest, ExportedSheetsFramesAndGifsImportToTheSameSheetByteForByte)
{
    struct Case {
        int16_t width;
        int16_t height;
        int16_t count;
        std::string exported;  // bitpaint-export's options
        std::string imported;  // bitpaint-import's
    };
    // Gives the importer the frames in sprite order, under the names the exporter itself gives
    // them through frameFileName. Each name brings its own leading blank, so the list can follow
    // directly after "--frames".
    auto frameList = [](int16_t count) {
        std::string list;
        for (int16_t i = 0; i < count; ++i)
            list += " f/" + frameFileName(i);
        return list;
    };
    // The importer gets fewer options where the picture settles the grid. 4 columns of 24 with
    // spacing 3 are 4 * 24 + 3 * 3 = 105 pixels wide, which holds just 4 columns, and 20 sprites
    // fill 5 rows of them. 20 sprites in 7 columns leave one of 21 cells over, and 64 in 7 columns
    // leave six of 70; those two cases pass --count. One case also tries the --option=value
    // spelling.
    const Case cases[] = {
        { 24, 24, 60, "--sheet g.png", "--sheet g.png" },
        { 24, 16, 20, "--sheet g.png --columns 4 --spacing 3", "--sheet g.png --spacing 3" },
        { 24, 16, 20, "--sheet g.png --columns 7 --spacing 1", "--sheet g.png --columns 7 --spacing 1 --count 20" },
        { 2, 2, 99, "--sheet g.png --columns 99", "--sheet g.png" },
        { 64, 64, 15, "--sheet g.png --columns 5 --spacing 1", "--sheet=g.png --spacing=1" },
        { 5, 64, 64, "--sheet g.png --columns 7 --spacing 64", "--sheet g.png --spacing 64 --count 64" },
        { 33, 40, 45, "--sheet g.png --columns 1", "--sheet g.png" },
        { 17, 13, 50, "--frames f", "--frames" + frameList(50) },
        { 64, 2, 99, "--gif a.gif", "--gif a.gif" },
        { 9, 11, 7, "--gif a.gif", "--gif a.gif" },
    };
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size + " " + c.exported);
        // An earlier run's frames must not stand in for ones the exporter failed to write.
        // remove_all does not mind that the folder is missing on the other turns.
        std::filesystem::remove_all("f");
        saveSheet("SHEET.PCX", c.width, c.height, c.count);
        ASSERT_EQ(exportSheet("SHEET.PCX --size " + size + " --count " + std::to_string(c.count) + " " + c.exported), 0)
            << errors();
        // Neither a palette nor the original sheet is passed: the colours and their order can come
        // from the exported picture alone.
        ASSERT_EQ(importSheet("BACK.PCX --size " + size + " " + c.imported), 0) << errors();
        EXPECT_EQ(readBytes("BACK.PCX"), readBytes("SHEET.PCX"));
        // A sheet is opened with its size and count supplied from outside, as loadSheet does, so
        // the importer has to tell them on standard output in these words.
        const std::string open = "Sprite Width: " + std::to_string(c.width) + ", Sprite Height: "
            + std::to_string(c.height) + ", Number of Bitmaps: " + std::to_string(c.count);
        EXPECT_NE(said().find(open), std::string::npos) << said();
    }
}

// Here one string of options goes to both programs, so the two must agree on what --columns,
// --spacing, --margin and --count mean, including for grids whose last row is not full.
TEST_F(ImportTest, WhatTheExporterWritesForAGridTheImporterReadsBackWithTheSameOptions)
{
    struct Case {
        int16_t width;
        int16_t height;
        int16_t count;
        // When false, the case's count has to be the most that fits for that size, as the exporter
        // then writes every sprite: 99 for 24x16 and 15 for 64x64.
        bool countGiven;  // --count to both, or to neither (every sprite that fits)
        std::string grid;
    };
    // Three sprites in 4 columns do not fill a row, yet the importer refuses columns that do not
    // fit, so the exporter has to make the picture all 4 columns wide: 4 * 24 + 3 * 1 = 99 pixels,
    // plus 4 with a margin of 2. In the case of 99 sprites in 10 columns the hundredth cell is
    // clear, and the importer has to leave it out without being told the count.
    const Case cases[] = {
        { 24, 24, 3, true, "--columns 4 --spacing 1" },
        { 24, 24, 3, true, "--columns 4 --spacing 1 --margin 2" },
        { 24, 24, 5, true, "--columns 5" },
        { 24, 16, 20, true, "" },
        { 24, 16, 20, true, "--columns 6" },
        { 24, 16, 20, true, "--columns 7 --spacing 2 --margin 5" },
        { 17, 13, 5, true, "--columns 1 --margin 1" },
        { 2, 2, 99, true, "--columns 99 --margin 3" },
        { 5, 64, 3, true, "--columns 3 --spacing 64 --margin 64" },
        { 24, 16, 99, false, "--columns 10 --spacing 1 --margin 1" },
        { 64, 64, 15, false, "--margin 2 --spacing 4" },
    };
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        const std::string options = "--size " + size + (c.countGiven ? " --count " + std::to_string(c.count) : "")
            + " --sheet g.png " + c.grid;
        SCOPED_TRACE(options);
        saveSheet("SHEET.PCX", c.width, c.height, c.count);
        ASSERT_EQ(exportSheet("SHEET.PCX " + options), 0) << errors();
        ASSERT_EQ(importSheet("BACK.PCX " + options), 0) << errors();
        EXPECT_EQ(readBytes("BACK.PCX"), readBytes("SHEET.PCX"));
    }
}

TEST_F(ImportTest, AMontageGridWithItsBorderIsWhatTheExporterWritesWithAMarginAndImportsBack)
{
    // ImageMagick's montage -geometry +2+2: 2 pixels around the edge, 4
    // between the cells. Colours all different, so that the palette given
    // finds each where it was.
    std::unique_ptr<doc::Document> document = saveSheet("SHEET.PCX", 16, 16, 10);
    // Components run from 0 to 63. Entries with the same remainder by 64 differ in the second
    // component, so no two are equal: entry 130 becomes (2, 42, 61), and entry 66 becomes (2, 21,
    // 61). With two equal entries, an import by colour could not tell which one a pixel had.
    for (int i = 0; i < 256; ++i) {
        uint8_t* entry = document->palette() + 3 * i;
        entry[0] = static_cast<uint8_t>(i % 64);
        entry[1] = static_cast<uint8_t>(i / 64 * 21);
        entry[2] = static_cast<uint8_t>(63 - i % 64);
    }
    // saveSheet had already written the file with the old palette, so it is saved again under the
    // same name; the pixels have not changed.
    ASSERT_EQ(document->sheet().save("SHEET.PCX"), files::PcxResult::Ok);
    // One run writes both the single frames, from which montage builds its grid, and the
    // exporter's own grid to compare with it.
    ASSERT_EQ(exportSheet("SHEET.PCX --size 16x16 --count 10 --frames f --sheet ours.png --columns 4 --spacing 4 "
                          "--margin 2"),
              0)
        << errors();
    // The shell expands sprite*.png in the order of the names, and montage fills its cells in that
    // order, row by row.
    ASSERT_EQ(run("montage f/sprite*.png -tile 4x -geometry +2+2 -background none montage.png"), 0);
    // Both as they show: the same size, and each pixel the same colour or
    // transparent in both.
    ASSERT_EQ(python("from PIL import Image\n"
                     "a, b = (Image.open(n).convert('RGBA') for n in ('montage.png', 'ours.png'))\n"
                     "assert a.size == b.size == (4 * 16 + 3 * 4 + 4, 3 * 16 + 2 * 4 + 4), (a.size, b.size)\n"
                     "shown = lambda p: p if p[3] else 0\n"
                     "assert [shown(p) for p in a.getdata()] == [shown(p) for p in b.getdata()]\n"),
              0);
    // Ten sprites in 4 columns make 12 cells. With --count 10 the last two are never asked for;
    // without it the importer has to drop them because they are clear, and arrive at 10 all the
    // same.
    for (const std::string count : { " --count 10", "" }) {
        SCOPED_TRACE(count);
        // Without this the second turn could compare the file left by the first.
        std::filesystem::remove("BACK.PCX");
        // The sheet itself serves as the palette. Matching against its 256 different colours puts
        // each pixel back at its old index, whatever indexes, if any, montage wrote in its PNG.
        ASSERT_EQ(importSheet("BACK.PCX --size 16x16 --sheet montage.png --columns 4 --spacing 4 --margin 2 "
                              "--palette SHEET.PCX"
                              + count),
                  0)
            << errors();
        EXPECT_EQ(readBytes("BACK.PCX"), readBytes("SHEET.PCX"));
        EXPECT_NE(said().find("Number of Bitmaps: 10"), std::string::npos) << said();
    }
}

// A picture of 12 sprites of 16x16 in 4 columns: 40 colours of eight bits
// (most of them between the palette's 64 levels), a fifth of the pixels fully
// transparent.
struct PeerPicture {
    // 4 columns of 16 by 3 rows of 16, which gives the 12 sprites the importer is expected to
    // count.
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    // Both arrays run row by row over the whole picture and describe the same pixels: pixel p has
    // its four components from rgba[4 * p] on and its index at indexes[p]. at() gives p for a
    // pixel of a sprite.
    Bytes rgba;
    Bytes indexes;  // into `colours`, 0 transparent
    std::vector<std::array<uint8_t, 3>> colours;

    // The seed is fixed, so the picture is the same in each test that builds one and expected
    // values can be worked out from its members.
    PeerPicture()
    {
        std::mt19937 random(23);
        std::uniform_int_distribution<int> component(0, 255);
        // Entry 0 is a black that only transparent pixels use. It makes colours[i] the colour of
        // index i with no offset, so the colours that show are 1 to 40.
        colours.push_back({ 0, 0, 0 });
        for (int i = 0; i < 40; ++i)
            colours.push_back({ static_cast<uint8_t>(component(random)), static_cast<uint8_t>(component(random)),
                                static_cast<uint8_t>(component(random)) });
        std::uniform_int_distribution<int> pick(1, 40);
        std::bernoulli_distribution clear(0.2);
        for (int p = 0; p < kWidth * kHeight; ++p) {
            const int index = clear(random) ? 0 : pick(random);
            indexes.push_back(static_cast<uint8_t>(index));
            for (uint8_t k : colours[static_cast<std::size_t>(index)])
                rgba.push_back(k);
            rgba.push_back(index == 0 ? 0 : 255);
        }
    }

    // Pixel (x, y) of sprite i as the grid holds it.
    std::size_t at(int i, int x, int y) const
    {
        // Sprite 5 is in row 1 and column 1 of the grid, so its pixel (3, 2) is at (16 + 2) * 64 +
        // 16 + 3 = 1171.
        return static_cast<std::size_t>(((i / 4) * 16 + y) * kWidth + (i % 4) * 16 + x);
    }
};

// The same pixels are written as PNGs of several kinds: indexed, 8 and 16 bits a component, and
// interlaced. The importer gets no --columns or --count and has to find 4 by 3 cells from the size
// of the picture.
TEST_F(ImportTest, PngSheetsOfPillowAndImageMagickImportToThePixelsTheyHold)
{
    const PeerPicture picture;
    writeBytes("pic.rgba", picture.rgba);
    writeBytes("pic.idx", picture.indexes);
    // The text becomes a Python list literal of all the components in a row, as putpalette takes
    // it; Python allows the comma after the last one.
    std::string palette = "[";
    for (const auto& colour : picture.colours)
        palette += std::to_string(colour[0]) + "," + std::to_string(colour[1]) + "," + std::to_string(colour[2]) + ",";
    palette += "]";

    struct Peer {
        const char* name;
        std::string command;
        // When true, the sprites must hold the file's own indexes. For the others the writer or
        // the importer chooses the indexes, so only the colours are compared.
        bool keepsIndexes;
    };
    // Raw RGBA data has no header, so ImageMagick must be told the size and the depth before the
    // name of the file.
    const std::string size = " -size 64x48 -depth 8 rgba:pic.rgba ";
    const Peer peers[] = {
        { "Pillow RGBA",
          pillowPython() + " -c \"from PIL import Image; Image.frombytes('RGBA', (64, 48), "
                           "open('pic.rgba', 'rb').read()).save('peer.png')\"",
          false },
        { "Pillow indexed",
          pillowPython() + " -c \"from PIL import Image; im = Image.frombytes('P', (64, 48), open('pic.idx', 'rb').read()); "
                           "im.putpalette(" + palette + "); im.save('peer.png', transparency=0)\"",
          true },
        { "ImageMagick PNG32", "convert" + size + "PNG32:peer.png", false },
        { "ImageMagick PNG8", "convert" + size + "PNG8:peer.png", false },
        { "ImageMagick PNG64", "convert" + size + "PNG64:peer.png", false },
        { "ImageMagick interlaced", "convert" + size + "-interlace PNG PNG32:peer.png", false },
    };
    for (const Peer& peer : peers) {
        SCOPED_TRACE(peer.name);
        // A peer that ends with 0 but writes nothing would otherwise be judged by the picture of
        // the one before it.
        std::filesystem::remove("peer.png");
        ASSERT_EQ(run(peer.command), 0);
        ASSERT_EQ(importSheet("BACK.PCX --size 16x16 --sheet peer.png"), 0) << errors();
        EXPECT_NE(said().find("Number of Bitmaps: 12"), std::string::npos) << said();
        const auto document = loadSheet("BACK.PCX", 16, 16, 12);
        const uint8_t* colours = document->palette();
        for (int i = 0; i < 12; ++i) {
            const uint8_t* sprite = document->sprites().frame(static_cast<int16_t>(i));
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    const std::size_t p = picture.at(i, x, y);
                    const uint8_t index = sprite[y * 16 + x];
                    const std::string where = "sprite " + std::to_string(i) + " " + std::to_string(x) + ","
                        + std::to_string(y);
                    if (peer.keepsIndexes) {
                        ASSERT_EQ(index, picture.indexes[p]) << where;
                    }
                    // Transparent pixels must come in as exactly 0, whatever colour the file holds
                    // beneath them. Their colour is not compared, and the loop goes on with the
                    // next pixel.
                    if (picture.rgba[4 * p + 3] == 0) {
                        ASSERT_EQ(index, 0) << where << " is transparent";
                        continue;
                    }
                    // Index 0 would make an opaque pixel vanish, even if entry 0 of the palette
                    // happened to hold the right colour, so this is checked apart from the colour.
                    ASSERT_NE(index, 0) << where << " is opaque";
                    // The palette has 64 levels a component and the picture 256, so the picture's
                    // value is brought to six bits before the comparison. Two near colours may end
                    // up equal; this loop accepts either entry for them.
                    for (std::size_t k = 0; k < 3; ++k)
                        ASSERT_EQ(colours[3 * index + k], sixBit(picture.rgba[4 * p + k])) << where;
                }
            }
        }
    }
}

// GIFs and PNGs that peers write, animated (frames cut to what changes, each
// with its disposal) or sheets, most with a transparent index other than 0:
// every pixel that a viewer (Pillow) shows transparent comes in as colour 0,
// every other one as the colour it shows. Where the picture's colour map is
// kept, so are its indexes, but that when pixels of index 0 show, a
// transparent entry and entry 0 change places.
TEST_F(ImportTest, WhatPeersShowTransparentComesInAsColourZeroAndTheRestAsItShows)
{
    // Unlike Pillow, whose absence skips the tests, a missing GIMP fails this one.
    ASSERT_EQ(run("gimp --version > /dev/null 2>&1"), 0) << "GIMP is not installed (scripts/install-deps.sh test)";
    // Seven frames of 20x20 on a clear background: a square moving over a
    // ramp of blues and an opaque black ground; also as a sheet of them in
    // 4 columns, whose last cell is clear.
    const int side = 20;
    // Seven sprites in 4 columns make 2 rows, so the sheet is 80x40 and its eighth cell is left
    // clear, for the importer to drop.
    const int frames = 7;
    for (int f = 0; f < frames; ++f) {
        Bytes rgba;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // The square is 6 pixels wide and moves 2 to the right with each frame, from
                // columns 0 to 5 up to columns 12 to 17. In the first frames it covers part of the
                // blue ramp, so uncovered pixels change back as it moves on. The ground and the
                // clear background are both (0, 0, 0) and differ in alpha only, which catches a
                // reader that finds transparency by colour.
                const bool square = x >= 2 * f && x < 2 * f + 6 && y >= 5 && y < 11;
                const std::array<uint8_t, 4> colour = square ? std::array<uint8_t, 4> { 250, 40, 40, 255 }
                    : y >= 14                               ? std::array<uint8_t, 4> { 0, 0, 0, 255 }
                    : x < 3                                 ? std::array<uint8_t, 4> { 20, static_cast<uint8_t>(8 * y), 200, 255 }
                                                            : std::array<uint8_t, 4> { 0, 0, 0, 0 };
                rgba.insert(rgba.end(), colour.begin(), colour.end());
            }
        }
        writeBytes("frame" + std::to_string(f) + ".rgba", rgba);
    }
    // Makes the PNG frames f1 to f7, the sheet, Pillow's GIF and an indexed PNG with a gap in its
    // map. In the last, colours 0 to 4 keep their place and later ones move up by one, so that
    // colour 5 has index 6; index 5 is the transparent entry and holds a grey that no visible
    // pixel has. The sort key puts (20, 0, 200) first, so that index 0 belongs to pixels that
    // show.
    ASSERT_EQ(python("from PIL import Image\n"
                     "fs = [Image.frombytes('RGBA', (20, 20), open('frame%d.rgba' % i, 'rb').read()) for i in range(7)]\n"
                     "for i, f in enumerate(fs): f.save('f%d.png' % (i + 1))\n"
                     "sheet = Image.new('RGBA', (80, 40), (0, 0, 0, 0))\n"
                     "for i, f in enumerate(fs): sheet.paste(f, ((i % 4) * 20, (i // 4) * 20))\n"
                     "sheet.save('sheet.png')\n"
                     "fs[0].save('pillow.gif', save_all=True, append_images=fs[1:], duration=100, loop=0)\n"
                     // Indexed, transparent at 5, the sheet's first colour at 0.
                     "colours = sorted(set(c[:3] for c in sheet.getdata() if c[3]), key=lambda c: c != (20, 0, 200))\n"
                     "index = {c: i if i < 5 else i + 1 for i, c in enumerate(colours)}\n"
                     "p = Image.new('P', sheet.size)\n"
                     "p.putdata([index[c[:3]] if c[3] else 5 for c in sheet.getdata()])\n"
                     "p.putpalette(sum((list(colours[i if i < 5 else i - 1]) if i != 5 else [9, 9, 9] "
                     "for i in range(len(colours) + 1)), []))\n"
                     "p.save('pillow5.png', transparency=5)\n"),
              0);
    const std::string frameFiles = " f1.png f2.png f3.png f4.png f5.png f6.png f7.png";
    // Optimize cuts the frames down to the area that changes, so the importer has to compose each
    // sprite from the frames before it and their disposal.
    ASSERT_EQ(run("convert" + frameFiles + " -dispose Background anim.gif && convert anim.gif -layers Optimize magick.gif"), 0);
    ASSERT_EQ(run("convert sheet.png magick-sheet.gif"), 0);
    // Our own GIF of the frames, for GIMP to read and write again.
    ASSERT_EQ(importSheet("OURS.PCX --size 20x20 --frames" + frameFiles), 0) << errors();
    // --sequence 1-7 puts each sprite into the animation once and in order, which lets frame f be
    // compared with sprite f further down.
    ASSERT_EQ(exportSheet("OURS.PCX --size 20x20 --count 7 --gif ours.gif --sequence 1-7"), 0) << errors();
    // GIMP in batch mode: the sheet and the frames (as layers, the first on
    // top) made indexed and saved as GIFs, and our GIF saved again.
    const std::string indexed = "(gimp-image-convert-indexed image CONVERT-DITHER-NONE CONVERT-PALETTE-GENERATE 255 "
                                "FALSE FALSE \"\")";
    auto save = [](const std::string& name, const std::string& animation) {
        return "(file-gif-save RUN-NONINTERACTIVE image (car (gimp-image-get-active-drawable image)) \"" + name
            + "\" \"" + name + "\" 0 " + animation + ")";
    };
    // HOME is set to the current folder so that GIMP keeps its settings there and does not touch
    // the user's. Each layer is inserted at position 0, on top of those before it, so f1.png ends
    // at the bottom of the stack, and GIMP writes the bottom layer as the first frame. The single
    // quotes belong to the shell and the double quotes to the Scheme code, and gimp-quit ends the
    // batch run.
    const std::string gimp = "HOME=$PWD gimp -i -d -f -b '"
                             "(let* ((image (car (gimp-file-load RUN-NONINTERACTIVE \"sheet.png\" \"sheet.png\")))) "
        + indexed + save("gimp-sheet.gif", "0 0 0") + ")' -b '"
                             "(let* ((image (car (gimp-image-new 20 20 RGB)))) (for-each (lambda (name) "
                             "(gimp-image-insert-layer image (car (gimp-file-load-layer RUN-NONINTERACTIVE image name)) 0 0)) "
                             "(list \"f1.png\" \"f2.png\" \"f3.png\" \"f4.png\" \"f5.png\" \"f6.png\" \"f7.png\")) "
        + indexed + save("gimp.gif", "1 100 2") + ")' -b '"
                             "(let* ((image (car (gimp-file-load RUN-NONINTERACTIVE \"ours.gif\" \"ours.gif\")))) "
        + save("gimp-ours.gif", "1 100 2") + ")' -b '(gimp-quit 0)' > gimp.txt 2>&1";
    ASSERT_EQ(run(gimp), 0) << test::fileText("gimp.txt");

    struct Peer {
        const char* name;
        std::string file;
        std::string source;  // the import's option
        bool keepsMap;       // the file's colour map comes in as the palette
        bool zeroShows;      // pixels of index 0 show (in the first frame), and so move
        // Compared with what Pillow reports for the file, so that a peer that starts to place its
        // transparent index elsewhere fails the test and does not quietly stop covering the case.
        bool clearAtZero;    // the first frame's transparent index is 0
    };
    // Between them the peers cover a transparent index at 0, one elsewhere with visible pixels at
    // 0, and one elsewhere with no visible pixels at 0. Only the second kind makes entries change
    // places.
    const Peer peers[] = {
        { "Pillow GIF", "pillow.gif", "--gif", false, false, true },
        { "ImageMagick GIF", "magick.gif", "--gif", true, true, false },
        { "ImageMagick GIF sheet", "magick-sheet.gif", "--sheet", true, true, false },
        { "GIMP GIF sheet", "gimp-sheet.gif", "--sheet", true, true, false },
        { "GIMP GIF", "gimp.gif", "--gif", true, true, false },
        { "GIMP's GIF of ours", "gimp-ours.gif", "--gif", true, false, false },
        { "Pillow indexed PNG sheet", "pillow5.png", "--sheet", true, true, false },
    };
    // The frames (or the sheet) as Pillow shows them; the first one's
    // indexes, transparent index and colour map.
    const std::string shown = "from PIL import Image\n"
                              "import sys\n"
                              "im = Image.open(sys.argv[1])\n"
                              "pal = im.getpalette()\n"
                              "print(getattr(im, 'n_frames', 1), im.info['transparency'], len(pal) // 3, *pal)\n"
                              "open('indexes.raw', 'wb').write(im.tobytes())\n"
                              "for i in range(getattr(im, 'n_frames', 1)):\n"
                              "    im.seek(i)\n"
                              "    open('shown%d.rgba' % i, 'wb').write(im.convert('RGBA').tobytes())\n";
    // Written once and run for each peer with the picture's name as its argument. It writes
    // indexes.raw before the first seek, so that file holds the indexes of the first frame only. A
    // picture without transparency has no such key in im.info, and the script then fails.
    std::ofstream("shown.py") << shown;
    for (const Peer& peer : peers) {
        SCOPED_TRACE(peer.name);
        ASSERT_EQ(run(pillowPython() + " shown.py " + peer.file + " > shown.txt"), 0);
        std::ifstream told("shown.txt");
        int count = 0;
        int transparent = -1;
        int entries = 0;
        told >> count >> transparent >> entries;
        // The script prints the number of entries ahead of the components, so the vector can be
        // sized before it is filled.
        std::vector<int> map(static_cast<std::size_t>(3 * entries));
        for (int& component : map)
            told >> component;
        // A stream stays failed after the first number it cannot read, so this one check covers
        // the three counts and the whole map.
        ASSERT_TRUE(told) << test::fileText("shown.txt");
        ASSERT_GE(transparent, 0);
        ASSERT_EQ(transparent == 0, peer.clearAtZero) << transparent;
        ASSERT_EQ(count, peer.source == "--gif" ? frames : 1);

        std::filesystem::remove("BACK.PCX");
        ASSERT_EQ(importSheet("BACK.PCX --size 20x20 " + peer.source + " " + peer.file), 0) << errors();
        EXPECT_NE(said().find("Number of Bitmaps: 7"), std::string::npos) << said();
        const auto document = loadSheet("BACK.PCX", 20, 20, frames);
        const uint8_t* colours = document->palette();
        const Bytes indexes = readBytes("indexes.raw");
        // The index that pixels of index 0 came in as.
        int moved = 0;
        for (int f = 0; f < frames; ++f) {
            // True when the sprite's pixels come from the picture that indexes.raw describes:
            // every sprite of a sheet, but only sprite 0 of an animation.
            const bool first = peer.source == "--sheet" || f == 0;
            const Bytes picture = readBytes("shown" + std::to_string(first ? 0 : f) + ".rgba");
            const int width = peer.source == "--gif" ? side : 4 * side;
            const uint8_t* sprite = document->sprites().frame(static_cast<int16_t>(f));
            for (int p = 0; p < side * side; ++p) {
                // In an animation each frame is a picture of its own, 20 wide; in a sheet the
                // sprite's cell is added. Pixel 43 of sprite f = 5 is at (3, 2) in its cell, which
                // begins at (20, 20), so it is read at (23, 22), entry 22 * 80 + 23 = 1783.
                const int x = p % side + (peer.source == "--gif" ? 0 : f % 4 * side);
                const int y = p / side + (peer.source == "--gif" ? 0 : f / 4 * side);
                const std::size_t at = static_cast<std::size_t>(y) * width + x;
                const uint8_t* pixel = picture.data() + 4 * at;
                const std::string where = "sprite " + std::to_string(f + 1) + " at " + std::to_string(p % side) + ","
                    + std::to_string(p / side);
                // Alpha as Pillow shows it decides, not the index in the file, since the
                // transparent index differs between peers and may differ between frames.
                if (pixel[3] == 0) {
                    ASSERT_EQ(sprite[p], 0) << where << " shows transparent";
                    continue;
                }
                ASSERT_NE(sprite[p], 0) << where << " shows";
                for (std::size_t k = 0; k < 3; ++k)
                    ASSERT_EQ(colours[3 * sprite[p] + k], sixBit(pixel[k])) << where;
                // What follows compares indexes, and they are known only for the first picture.
                // Later frames of an animation have had their colours checked above, and that is
                // all.
                if (!peer.keepsMap || !first)
                    continue;
                if (indexes[at] != 0) {
                    ASSERT_EQ(sprite[p], indexes[at]) << where << " keeps its index";
                    continue;
                }
                // A visible pixel is never 0 here, as checked above, so 0 can stand for "none met
                // yet". The first visible pixel of index 0 sets the expected place, and all later
                // ones have to agree with it.
                if (moved == 0)
                    moved = sprite[p];
                ASSERT_EQ(sprite[p], moved) << where << ": all of index 0 move to one index";
            }
        }
        if (peer.keepsMap) {
            // Checked both ways: entries may change places only if index 0 shows, and must do so
            // if it does.
            ASSERT_EQ(moved != 0, peer.zeroShows);
            // Entry 0 and the one its pixels moved to change places, others stay.
            for (int i = 0; i < entries; ++i) {
                // With moved = 5, entry 0 must hold the map's entry 5, entry 5 the map's entry 0,
                // and every other entry its own. With moved = 0 the chain gives each entry itself,
                // so nothing has changed places.
                const int from = i == 0 ? moved : i == moved ? 0 : i;
                for (std::size_t k = 0; k < 3; ++k)
                    ASSERT_EQ(colours[3 * i + k], sixBit(static_cast<uint8_t>(map[3 * static_cast<std::size_t>(from) + k])))
                        << "entry " << i << " is the map's " << from;
            }
            // In a sheet, the one transparent entry (an animation's frames
            // may each have another).
            if (moved != 0 && peer.source == "--sheet") {
                // Visible pixels of index 0 can only go to an index that no visible pixel uses,
                // and the transparent one is known to be free.
                EXPECT_EQ(moved, transparent);
            }
        }
    }
    // GIMP wrote our GIF again with its transparent index elsewhere: the
    // sprites come back as they were.
    ASSERT_EQ(importSheet("BACK.PCX --size 20x20 --gif gimp-ours.gif"), 0) << errors();
    // Compared by sprites and not as whole files.
    const auto back = loadSheet("BACK.PCX", 20, 20, frames);
    const auto ours = loadSheet("OURS.PCX", 20, 20, frames);
    for (int16_t f = 0; f < frames; ++f)
        ASSERT_TRUE(std::equal(ours->sprites().frame(f), ours->sprites().frame(f) + side * side, back->sprites().frame(f)))
            << "sprite " << f + 1;
}

TEST_F(ImportTest, APaletteTakesTheColoursExactlyOrNearestAndIsKeptWhole)
{
    // The picture's own colours at entries 10 to 50 of a palette otherwise
    // far from them (dark greys).
    const PeerPicture picture;
    writeBytes("pic.rgba", picture.rgba);
    ASSERT_EQ(run("convert -size 64x48 -depth 8 rgba:pic.rgba PNG32:peer.png"), 0);
    // 256 entries of three bytes, in the form of a raw palette file. The filler 2 becomes level 0
    // once the low two bits are dropped.
    Bytes palette(768, 2);
    // Colour 1 of the picture goes to entry 10 and colour 40 to entry 49. The six-bit level is
    // stored times 4, so the importer's shift down by two gives back the same level and the match
    // is exact.
    for (std::size_t i = 1; i < picture.colours.size(); ++i)
        for (std::size_t k = 0; k < 3; ++k)
            palette[3 * (9 + i) + k] = static_cast<uint8_t>(sixBit(picture.colours[i][k]) << 2);
    writeBytes("THEIRS.PAL", palette);
    ASSERT_EQ(importSheet("BACK.PCX --size 16x16 --sheet peer.png --palette THEIRS.PAL"), 0) << errors();
    const auto document = loadSheet("BACK.PCX", 16, 16, 12);
    // Entries that no pixel uses are compared as well: the importer may not trim or reorder a
    // palette it was given.
    for (std::size_t i = 0; i < 768; ++i)
        ASSERT_EQ(document->palette()[i], palette[i] >> 2) << "the palette is kept whole";
    for (int i = 0; i < 12; ++i) {
        const uint8_t* sprite = document->sprites().frame(static_cast<int16_t>(i));
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const uint8_t index = picture.indexes[picture.at(i, x, y)];
                // Transparent pixels stay 0 and are not moved by 9 along with the others, although
                // entry 0 of this palette is an ordinary colour.
                ASSERT_EQ(sprite[y * 16 + x], index == 0 ? 0 : 9 + index) << i << " " << x << "," << y;
            }
    }

    // The same palette as another tool's file, which Open Palette reads too.
    const Bytes fromOwn = readBytes("BACK.PCX");
    const std::string gimp = files::gimpPaletteText(document->palette(), "theirs");
    writeBytes("theirs.gpl", Bytes(gimp.begin(), gimp.end()));
    ASSERT_EQ(importSheet("BACK.PCX --size 16x16 --sheet peer.png --palette theirs.gpl"), 0) << errors();
    // The order and the levels of the entries must survive the text form, or the files would
    // differ.
    EXPECT_EQ(readBytes("BACK.PCX"), fromOwn);

    // Without colour 17 (the picture's 8th), its pixels are refused; with
    // --nearest they go to the entry nearest to it.
    const auto& lost = picture.colours[8];
    // Entry 17 is 9 + 8, the place of the picture's colour 8. It is overwritten with level 2 in
    // all three components, so that colour no longer has an entry of its own.
    for (std::size_t k = 0; k < 3; ++k)
        palette[3 * 17 + k] = 2 << 2;
    writeBytes("FEWER.PAL", palette);
    std::filesystem::remove("BACK.PCX");
    // Exit code 4 is the refusal over colours, as opposed to 1 for a file that cannot be read and
    // 2 for options that do not fit.
    EXPECT_EQ(importSheet("BACK.PCX --size 16x16 --sheet peer.png --palette FEWER.PAL"), 4);
    // A hash, six digits and the closing zero fill the 8 bytes. The components are bytes, so %02X
    // never prints more than two digits for one.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", lost[0], lost[1], lost[2]);
    // The search goes sprite by sprite and row by row inside each, not along the rows of the whole
    // picture, because the message must name the first such pixel in sprite order. The place is
    // then given in the picture's own coordinates: x is the remainder by its width of 64 and y the
    // quotient.
    std::size_t first = 0;
    for (int i = 0; i < 12 && first == 0; ++i)
        for (int p = 0; p < 256 && first == 0; ++p)
            if (picture.indexes[picture.at(i, p % 16, p / 16)] == 8)
                first = picture.at(i, p % 16, p / 16);
    const std::string place = "(peer.png at " + std::to_string(first % 64) + "," + std::to_string(first / 64) + ")";
    EXPECT_NE(errors().find(std::string("the colour ") + hex), std::string::npos) << errors();
    EXPECT_NE(errors().find(place), std::string::npos) << place << ": " << errors();
    EXPECT_FALSE(std::filesystem::exists("BACK.PCX"));

    ASSERT_EQ(importSheet("BACK.PCX --size 16x16 --sheet peer.png --palette FEWER.PAL --nearest"), 0) << errors();
    // The expected entry comes from the same nearestEntry the exporter code offers, fed with
    // six-bit levels. The test thus checks that the importer uses that choice, not how near the
    // entry is.
    SheetPalette fewer {};
    for (std::size_t i = 0; i < 768; ++i)
        fewer[i] = static_cast<uint8_t>(palette[i] >> 2);
    const uint8_t nearest = nearestEntry(fewer, lost[0], lost[1], lost[2]);
    // Guards the test itself: if the near-black now in entry 17 were the nearest, the pixels would
    // seem not to have moved.
    EXPECT_NE(nearest, 17);
    const auto near = loadSheet("BACK.PCX", 16, 16, 12);
    for (int i = 0; i < 12; ++i) {
        const uint8_t* sprite = near->sprites().frame(static_cast<int16_t>(i));
        for (int p = 0; p < 256; ++p) {
            const uint8_t index = picture.indexes[picture.at(i, p % 16, p / 16)];
            ASSERT_EQ(sprite[p], index == 0 ? 0 : index == 8 ? nearest : 9 + index) << i << " " << p;
        }
    }
}

// A picture without a colour map of its own (true colour) gets a palette of
// its colours after the interface's 16, which stay as DEFAULT.PAL has them;
// --whole-palette gives the picture all of it, and so do more colours than
// fit after the 16, with a word about it.
TEST_F(ImportTest, TrueColourPicturesKeepTheInterfaceColoursOfDefaultPal)
{
    // The file has one byte ahead of its 768 of colours, so component i is at file[1 + i], and its
    // six-bit level is that byte shifted down by two.
    const Bytes file = readBytes("DEFAULT.PAL");
    ASSERT_EQ(file.size(), 769u);
    // A 16x16 picture of `colours` different colours in the order they
    // appear, then transparent pixels; written by Pillow as RGBA.
    auto picture = [&](int colours) {
        Bytes rgba;
        for (int p = 0; p < 256; ++p) {
            // Transparent pixels repeat the components of colour 0 with alpha 0, so they add no
            // further colour to the picture; a reader that ignored alpha would give them the first
            // colour's entry.
            const int c = p < colours ? p : 0;
            // Red steps by 4 and green by 60 after each 64 colours, so all of them stay apart in
            // six bits as well. Colour 130 is 4 * 2 + 1 = 9, 2 * 60 = 120 and 200.
            const std::array<uint8_t, 4> pixel { static_cast<uint8_t>(4 * (c % 64) + 1), static_cast<uint8_t>(c / 64 * 60),
                                                 static_cast<uint8_t>(200), static_cast<uint8_t>(p < colours ? 255 : 0) };
            rgba.insert(rgba.end(), pixel.begin(), pixel.end());
        }
        writeBytes("pic.rgba", rgba);
        return python("from PIL import Image\n"
                      "Image.frombytes('RGBA', (16, 16), open('pic.rgba', 'rb').read()).save('peer.png')\n");
    };
    struct Case {
        int colours;
        const char* option;
        std::size_t first;  // the entry of the first colour
        const char* told;   // on standard error; empty: nothing
    };
    // 240 is the last number that fits after the interface's 16, as 256 - 16 = 240, and 241 the
    // first that does not. 255 is the most a whole palette can hold, since entry 0 is kept for
    // transparent pixels.
    const Case cases[] = {
        { 40, "", 16, "" },
        { 240, "", 16, "" },
        { 40, " --whole-palette", 1, "" },
        { 241, "", 1,
          "bitpaint-import: the pictures hold 241 colours besides transparent pixels, more than the 240 after the "
          "interface's 16: they take the whole palette, the interface's entries among them\n" },
        { 255, " --whole-palette", 1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colours) + c.option);
        ASSERT_EQ(picture(c.colours), 0);
        ASSERT_EQ(importSheet("BACK.PCX --size 16x16 --sheet peer.png" + std::string(c.option)), 0) << errors();
        // The whole text is compared, so an empty string means that nothing at all was said. Going
        // over to the whole palette is told, but the import still succeeds.
        EXPECT_EQ(errors(), c.told);
        const auto document = loadSheet("BACK.PCX", 16, 16, 1);
        const uint8_t* palette = document->palette();
        const uint8_t* sprite = document->sprites().frame(0);
        for (int p = 0; p < 256; ++p) {
            if (p >= c.colours) {
                ASSERT_EQ(sprite[p], 0) << p << " is transparent";
                continue;
            }
            // Colours take their entries in the order in which they first appear, so pixel p has
            // entry first + p: 16 to 55 for 40 colours after the interface's, and 1 to 241 for the
            // 241.
            ASSERT_EQ(sprite[p], c.first + static_cast<std::size_t>(p)) << p;
            ASSERT_EQ(palette[3 * sprite[p]], sixBit(static_cast<uint8_t>(4 * (p % 64) + 1))) << p;
        }
        if (c.first == 16) {
            // 48 components are the 16 interface entries, entry 0 among them.
            for (std::size_t i = 0; i < 48; ++i)
                ASSERT_EQ(palette[i], file[1 + i] >> 2) << "component " << i << " of the interface's 16";
        }
    }
}

// A colour taken from a palette file's bytes (its six-bit components times
// 4) or widened to 0-255 is found at its entry, with and without --nearest.
TEST_F(ImportTest, BothEightBitFormsOfAPaletteColourAreItsEntry)
{
    // As above, the colours begin at the file's second byte.
    const Bytes file = readBytes("DEFAULT.PAL");
    ASSERT_EQ(file.size(), 769u);
    Bytes levels(768);
    for (std::size_t i = 0; i < 768; ++i)
        levels[i] = static_cast<uint8_t>(file[1 + i] >> 2);
    const uint8_t* six = levels.data();
    // Where each of entries 1 to 255 is: the first of those that hold its colour.
    std::vector<uint8_t> entry(256);
    for (std::size_t i = 1; i < 256; ++i) {
        // The palette may hold a colour more than once, and a pixel then comes in as the first
        // entry that has it. The search begins at 1 because entry 0 is not a candidate for a
        // visible pixel. It needs no upper bound, as it stops at i itself at the latest.
        std::size_t first = 1;
        while (!std::equal(six + 3 * first, six + 3 * first + 3, six + 3 * i))
            ++first;
        entry[i] = static_cast<uint8_t>(first);
    }
    struct Form {
        const char* name;
        uint8_t (*eight)(uint8_t);
    };
    // Level 21 becomes 21 * 4 = 84 in the first form and (21 * 255 + 31) / 63 = 85 in the second;
    // level 63 becomes 252 and 255. Adding 31 before the division by 63 rounds to the nearest
    // value. Both forms have to lead back to the same level.
    const Form forms[] = {
        { "times 4", [](uint8_t v) { return static_cast<uint8_t>(v * 4); } },
        { "widened", [](uint8_t v) { return static_cast<uint8_t>((v * 255 + 31) / 63); } },
    };
    for (const Form& form : forms) {
        // A 16x16 picture whose pixel i is entry i in that form (0 transparent).
        Bytes rgba;
        // Pixel 0 alone is transparent, so the one sprite uses all 256 entries and each shows up
        // once, at its own number.
        for (std::size_t i = 0; i < 256; ++i) {
            for (std::size_t k = 0; k < 3; ++k)
                rgba.push_back(form.eight(six[3 * i + k]));
            rgba.push_back(i == 0 ? 0 : 255);
        }
        writeBytes("pic.rgba", rgba);
        ASSERT_EQ(python("from PIL import Image\n"
                         "Image.frombytes('RGBA', (16, 16), open('pic.rgba', 'rb').read()).save('peer.png')\n"),
                  0);
        // An exact match must win under --nearest too, and may not be lost to a neighbour through
        // rounding.
        for (const char* nearest : { "", " --nearest" }) {
            SCOPED_TRACE(std::string(form.name) + nearest);
            ASSERT_EQ(importSheet("BACK.PCX --size 16x16 --sheet peer.png --palette DEFAULT.PAL" + std::string(nearest)), 0)
                << errors();
            const auto document = loadSheet("BACK.PCX", 16, 16, 1);
            const uint8_t* sprite = document->sprites().frame(0);
            for (std::size_t i = 1; i < 256; ++i)
                ASSERT_EQ(sprite[i], entry[i]) << "entry " << i;
        }
    }
}

// An animated GIF given as one picture yields its first frame, and says so.
TEST_F(ImportTest, AnAnimatedGifReadAsOnePictureIsToldToHoldMoreFrames)
{
    saveSheet("SHEET.PCX", 16, 16, 5);
    ASSERT_EQ(exportSheet("SHEET.PCX --size 16x16 --count 5 --gif a.gif"), 0) << errors();
    // A GIF with a single frame, for the cases in which reading one picture leaves nothing out.
    ASSERT_EQ(exportSheet("SHEET.PCX --size 16x16 --count 1 --gif one.gif"), 0) << errors();
    struct Case {
        std::string arguments;
        std::string told;
    };
    // The import succeeds in all four; the notice goes to standard error only. With --frames it
    // names only the file that holds more than one frame, and with --gif there is nothing to tell.
    const Case cases[] = {
        { "--sheet a.gif", "bitpaint-import: a.gif: only the first of its 5 frames was read (--gif reads them all)\n" },
        { "--frames one.gif a.gif", "bitpaint-import: a.gif: only the first of its 5 frames was read (--gif reads them all)\n" },
        { "--sheet one.gif", "" },
        { "--gif a.gif", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        ASSERT_EQ(importSheet("BACK.PCX --size 16x16 " + c.arguments), 0) << errors();
        EXPECT_EQ(errors(), c.told);
    }
}

TEST_F(ImportTest, RefusalsAreToldWithTheirExitCodeAndWriteNothing)
{
    // The first part builds good pictures and damaged copies of them, then each case is expected
    // to be refused for one reason. SHEET.PCX and g.png are used again throughout, so they must
    // stay as they are.
    saveSheet("SHEET.PCX", 16, 16, 20);
    ASSERT_EQ(exportSheet("SHEET.PCX --size 16x16 --count 20 --sheet g.png --columns 5"), 0) << errors();
    ASSERT_EQ(exportSheet("SHEET.PCX --size 16x16 --count 20 --gif a.gif"), 0) << errors();
    ASSERT_EQ(exportSheet("SHEET.PCX --size 16x16 --count 2 --frames f"), 0) << errors();
    const Bytes png = readBytes("g.png");
    writeBytes("cut.png", Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2)));
    writeBytes("text.png", Bytes { 'h', 'e', 'l', 'l', 'o' });
    Bytes gif = readBytes("a.gif");
    // The header and the colour map take 13 + 768 = 781 bytes, so 900 bytes end inside what
    // follows them, while the 10 bytes of head.gif end inside the header.
    writeBytes("cut.gif", Bytes(gif.begin(), gif.begin() + 900));
    writeBytes("head.gif", Bytes(gif.begin(), gif.begin() + 10));
    // A PNG with a changed byte in its head (its checksum then wrong), and
    // one in its pixels.
    auto changed = [&](const char* chunk, std::size_t at) {
        // Works on a copy of the good PNG. The search finds the four letters of a chunk's name,
        // and `at` counts from the first byte of data behind them: 1 in IHDR is a byte of the
        // width. XOR with a value other than 0 always changes the byte.
        Bytes bytes = png;
        const auto found = std::search(bytes.begin(), bytes.end(), chunk, chunk + 4);
        found[static_cast<std::ptrdiff_t>(4 + at)] ^= 0x5A;
        return bytes;
    };
    writeBytes("head.png", changed("IHDR", 1));
    writeBytes("pixels.png", changed("IDAT", 6));
    // After the header and the colour map, a byte that starts no part.
    Bytes strange(gif.begin(), gif.begin() + 13 + 768);
    strange.push_back('x');
    writeBytes("strange.gif", strange);
    writeBytes("SHORT.PAL", Bytes(700, 0));
    std::filesystem::create_directory("folder.png");
    // 300 colours in a 20x15 picture; 16 sprites of 64x64 in a 256x256 one.
    const std::string py = pillowPython();
    // Cut into 4x5 the picture gives 5 * 3 = 15 sprites, so it is the 300 colours that are refused
    // and not the number of sprites.
    ASSERT_EQ(run(py + " -c \"from PIL import Image; im = Image.new('RGB', (20, 15)); "
                       "im.putdata([(i % 256, i // 256, 9) for i in range(300)]); im.save('many.png')\""),
              0);
    // 4 * 4 = 16 sprites of 64x64 are one more than the 15 that fit. Its single colour also serves
    // for the palette that lacks it.
    ASSERT_EQ(run(py + " -c \"from PIL import Image; Image.new('RGB', (256, 256), (9, 9, 9)).save('big.png')\""), 0);

    struct Case {
        const char* name;
        std::string arguments;
        // 1 stands for a file that cannot be read, 2 for options that are wrong or do not fit the
        // pictures, and 4 for colours that cannot be placed. Code 3, a sheet that cannot be
        // written, is tried after the loop.
        int exitCode;
        // Looked for as a part of standard error, so the program may print more around it.
        const char* message;
    };
    // Several cases sit just past a limit that other cases keep to: 64x64 sprites and a margin of
    // 64 go through above, while a width of 65 and a margin of 65 are refused. Likewise --count 21
    // meets a grid of 20, and 6 columns a picture made with 5.
    const Case cases[] = {
        { "missing", "--size 16x16 --sheet none.png", 1, "cannot open none.png: no such file" },
        { "folder", "--size 16x16 --sheet folder.png", 1, "cannot open folder.png: not a file" },
        { "not a picture", "--size 16x16 --sheet text.png", 1, "text.png is not a PNG or GIF picture" },
        { "cut PNG", "--size 16x16 --sheet cut.png", 1, "cut.png is a damaged PNG: the file ends before the picture does" },
        { "cut GIF", "--size 16x16 --gif cut.gif", 1, "cut.gif is a damaged GIF: the file ends before the picture does" },
        { "PNG of a wrong checksum", "--size 16x16 --sheet head.png", 1,
          "head.png is a damaged PNG: a part of it does not match its checksum" },
        { "PNG of damaged pixels", "--size 16x16 --sheet pixels.png", 1,
          "pixels.png is a damaged PNG: its pixels cannot be decoded" },
        { "GIF cut in its frame", "--size 16x16 --sheet cut.gif", 1,
          "cut.gif is a damaged GIF: the file ends before the picture does" },
        { "GIF cut in its head", "--size 16x16 --gif head.gif", 1,
          "head.gif is a damaged GIF: the file ends before the picture does" },
        { "GIF of an unknown part", "--size 16x16 --gif strange.gif", 1,
          "strange.gif is a damaged GIF: a part of a kind no GIF holds" },
        { "palette missing", "--size 16x16 --sheet g.png --palette NONE.PAL", 1, "cannot read the palette NONE.PAL" },
        { "palette short", "--size 16x16 --sheet g.png --palette SHORT.PAL", 1, "shorter than the 768 bytes" },
        { "no size", "--sheet g.png", 2, "no sprite size" },
        { "bad size", "--size 65x16 --sheet g.png", 2, "bad size '65x16'" },
        { "no source", "--size 16x16", 2, "nothing to read" },
        { "two sources", "--size 16x16 --sheet g.png --gif a.gif", 2, "--gif is a second" },
        { "no frames", "--size 16x16 --frames --count 2", 2, "--frames needs at least one picture" },
        { "spacing of frames", "--size 16x16 --frames f/sprite01.png --spacing 1", 2, "belong to --sheet" },
        { "nearest alone", "--size 16x16 --sheet g.png --nearest", 2, "--nearest belongs to --palette" },
        { "whole palette and a palette", "--size 16x16 --sheet g.png --palette SHEET.PCX --whole-palette", 2,
          "--whole-palette is for the pictures' own colours, not --palette" },
        { "unknown option", "--size 16x16 --sheet g.png --dither 1", 2, "unknown option --dither" },
        { "sheet twice", "--size 16x16 --sheet g.png --sheet=f/sprite01.png", 2,
          "--sheet is given twice ('g.png' and 'f/sprite01.png'): give it once" },
        { "palette twice", "--size 16x16 --sheet g.png --palette x.hex --palette y.PAL", 2,
          "--palette is given twice ('x.hex' and 'y.PAL')" },
        { "size twice", "--size 16x16 --size 8x8 --sheet g.png", 2, "--size is given twice" },
        { "two sheets to write", "--size 16x16 --sheet g.png B.PCX", 2, "one sheet to write only: 'B.PCX' is a second" },
        { "frames twice", "--size 16x16 --frames f/sprite01.png --count 1 --frames f/sprite02.png", 2,
          "--frames is given twice" },
        { "nearest twice", "--size 16x16 --sheet g.png --palette SHEET.PCX --nearest --nearest", 2,
          "--nearest is given twice: give it once" },
        { "nearest with a value", "--size 16x16 --sheet g.png --palette SHEET.PCX --nearest=1", 2,
          "--nearest takes no value" },
        { "margin too wide", "--size 16x16 --sheet g.png --margin 65", 2, "bad margin '65'" },
        { "margin of frames", "--size 16x16 --frames f/sprite01.png --margin 1", 2, "belong to --sheet" },
        { "picture inside its margin too small", "--size 16x16 --sheet f/sprite01.png --margin 1", 2,
          "f/sprite01.png is 16x16, smaller than one sprite of 16x16 inside its margin" },
        { "count zero", "--size 16x16 --sheet g.png --count 0", 2, "bad count '0'" },
        { "count past the grid", "--size 16x16 --sheet g.png --count 21", 2, "g.png holds only 20 sprites of 16x16" },
        { "count past the frames", "--size 16x16 --frames f/sprite01.png f/sprite02.png --count 3", 2,
          "there are only 2 frames" },
        { "picture too small", "--size 24x24 --sheet f/sprite01.png", 2,
          "f/sprite01.png is 16x16, smaller than one sprite of 24x24" },
        { "columns too many", "--size 16x16 --sheet g.png --columns 6", 2, "6 columns of 16 pixels do not fit" },
        { "frame of another size", "--size 16x8 --frames f/sprite01.png", 2, "f/sprite01.png is 16x16, not 16x8" },
        { "GIF of another size", "--size 8x16 --gif a.gif", 2, "a.gif is 16x16, not 8x16" },
        { "too many sprites", "--size 64x64 --sheet big.png", 2,
          "too many sprites: 16 of 64x64, and at most 15 fit on the sheet (--count 15 takes the first)" },
        { "too many colours", "--size 4x5 --sheet many.png", 4, "the pictures hold 300 colours" },
        { "not in the palette", "--size 16x16 --sheet big.png --count 1 --palette SHEET.PCX", 4,
          "the colour #090909 of sprite 1 (big.png at 0,0) is not in the palette SHEET.PCX" },
    };
    const Bytes sheet = readBytes("SHEET.PCX");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // OUT.PCX must be missing before the run, or the check that nothing was written would mean
        // nothing.
        std::filesystem::remove("OUT.PCX");
        // EXPECT lets the loop go on after a failure, so one run shows every case that does not
        // hold.
        EXPECT_EQ(importSheet("OUT.PCX " + c.arguments), c.exitCode);
        EXPECT_NE(errors().find(c.message), std::string::npos) << errors();
        EXPECT_FALSE(std::filesystem::exists("OUT.PCX"));
        // Compared after each case, so a refusal that damaged its input is found under the case
        // that did it.
        EXPECT_EQ(readBytes("g.png"), png);
    }
    EXPECT_EQ(readBytes("SHEET.PCX"), sheet);
    // The sheet written over a picture it is made from would lose that picture.
    EXPECT_EQ(importSheet("g.png --size 16x16 --sheet g.png"), 2);
    EXPECT_NE(errors().find("the sheet g.png is also an input"), std::string::npos) << errors();
    EXPECT_EQ(readBytes("g.png"), png);
    // A sheet that cannot be written: told, and the folder in its place stays.
    std::filesystem::create_directory("DIR.PCX");
    // The name is taken by a folder, so the failure comes only when the finished sheet is to be
    // stored, after the picture has been read without trouble.
    EXPECT_EQ(importSheet("DIR.PCX --size 16x16 --sheet g.png"), 3);
    EXPECT_NE(errors().find("cannot write DIR.PCX"), std::string::npos) << errors();
    EXPECT_TRUE(std::filesystem::is_directory("DIR.PCX"));
    // Looks through the folder after all the refusals, so half-written files left by any of them
    // would be found here too.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// A --palette file that begins as another tool's text palette is read as one
// whatever its size, or refused with the line at fault; never taken as the
// raw bytes of its end.
TEST_F(ImportTest, TextPalettesAreReadWholeOrRefusedByTheirLine)
{
    saveSheet("SHEET.PCX", 16, 16, 20);
    ASSERT_EQ(exportSheet("SHEET.PCX --size 16x16 --count 20 --sheet g.png --columns 5"), 0) << errors();
    // Supplies the palette files named below, good and bad.
    bp::test::writeTextPalettes();

    struct Refusal {
        const char* file;
        const char* detail;
    };
    // Each detail names the line at fault or the limit broken. They are looked for right after the
    // file's name, so the reason has to belong to that file.
    const Refusal refusals[] = {
        { "empty.gpl", "holds no colours" },
        { "binary.gpl", "line 2 is not text" },
        { "bad.hex", "line 60000 is not a colour in hex, RRGGBB" },
        { "minus.gpl", "line 3 is not a colour: three numbers of 0 to 255, then a name" },
        { "over.gpl", "line 3 is not a colour" },
        { "count.pal", "line 7 is missing: the count says 5 colours, the file holds 3" },
        { "huge.gpl", "larger than any text palette (16 MB at most)" },
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.file);
        std::filesystem::remove("OUT.PCX");
        // With --nearest any palette that can be read would do, as every colour has a nearest
        // entry. A file wrongly taken as raw bytes would therefore end with 0, and only a refusal
        // to read it gives 1.
        EXPECT_EQ(importSheet(std::string("OUT.PCX --size 16x16 --sheet g.png --palette ") + r.file + " --nearest"), 1);
        EXPECT_NE(errors().find(std::string("cannot read the palette ") + r.file + ": " + r.detail), std::string::npos)
            << errors();
        EXPECT_FALSE(std::filesystem::exists("OUT.PCX"));
    }

    // 100,000 colours: the first 256 taken, and said so.
    ASSERT_EQ(importSheet("OUT.PCX --size 16x16 --sheet g.png --palette greys.gpl --nearest"), 0) << errors();
    EXPECT_NE(errors().find("the palette greys.gpl holds 100000 colours; the first 256 were taken"), std::string::npos)
        << errors();
    const auto document = loadSheet("OUT.PCX", 16, 16, 20);
    // Red is checked to be the entry's number and blue to be 9 throughout, which shows that the
    // first 256 colours were taken in order and not some from further on.
    for (std::size_t i = 0; i < 256; ++i) {
        ASSERT_EQ(document->palette()[3 * i], files::sixBit(static_cast<uint8_t>(i))) << i;
        ASSERT_EQ(document->palette()[3 * i + 2], files::sixBit(9)) << i;
    }
    // A name line of 5 MB is only a long name.
    ASSERT_EQ(importSheet("OUT.PCX --size 16x16 --sheet g.png --palette named.gpl --nearest"), 0) << errors();
    // Unlike the palette of 100,000 colours, this one fits and must cause no notice.
    EXPECT_EQ(errors(), "");
    const auto named = loadSheet("OUT.PCX", 16, 16, 20);
    // Twelve components are the first four entries: red, green and blue at full six-bit level,
    // then a black.
    EXPECT_EQ(std::vector<uint8_t>(named->palette(), named->palette() + 12),
              (std::vector<uint8_t> { 63, 0, 0, 0, 63, 0, 0, 0, 63, 0, 0, 0 }));
}

}  // namespace
}  // namespace bp::exporter
