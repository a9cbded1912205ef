// bitpaint-export --json, --tag and --c: the frames' rectangles and the
// animations read back with Python's json module and checked against the
// sheet picture, and the C header compiled into a program that prints what
// it holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "doc/Document.h"
#include "export/Commands.h"
#include "files/SheetFiles.h"
#include "support/TestSupport.h"

namespace bp::exporter {
namespace {

using files::test::Bytes;
using files::test::readBytes;
using test::pillowPython;
using test::run;

// Prints the picture's size, then one line a frame (name, rectangle,
// rotated, trimmed, the source rectangle and size, duration), writing the
// indexes inside each rectangle beside it, then one line a tag and one line
// an animation (its frames by name).
const char* const kJsonRead = R"(
import json, sys
from PIL import Image
atlas = json.load(open(sys.argv[1]))
meta = atlas['meta']
im = Image.open(meta['image'])
print(meta['image'], meta['size']['w'], meta['size']['h'], im.size[0], im.size[1], meta['format'], len(atlas['frames']))
for i, f in enumerate(atlas['frames']):
    r = f['frame']
    s = f['spriteSourceSize']
    print(f['filename'].replace(' ', '_'), r['x'], r['y'], r['w'], r['h'], int(f['rotated']), int(f['trimmed']),
          s['x'], s['y'], s['w'], s['h'], f['sourceSize']['w'], f['sourceSize']['h'], f['duration'])
    open('frame%d.idx' % i, 'wb').write(im.crop((r['x'], r['y'], r['x'] + r['w'], r['y'] + r['h'])).tobytes())
print(len(meta['frameTags']))
for t in meta['frameTags']:
    print(t['name'], t['from'], t['to'], t['direction'])
print(len(atlas['animations']))
for name, frames in atlas['animations'].items():
    print(name, len(frames), *frames)
)";

// Fixture for the tests of the atlas and the C header. The document stays in memory after its
// sheet is saved, and the tests compare what the command wrote with that copy.
class EngineFilesTest : public ::testing::Test {
protected:
    // The size and count stand again as text in exportSheet(), and the rectangle checks count on
    // them, so a change here must be made there too.
    static constexpr int16_t kWidth = 16;
    static constexpr int16_t kHeight = 12;
    static constexpr int16_t kCount = 20;

    // A skip or a failed ASSERT in here keeps the test body from running, so a body may rely on
    // SHEET.PCX being there. The C header test is skipped without Pillow as well, though it runs
    // no Python.
    void SetUp() override
    {
        folder.copyDataFiles();
        if (pillowPython().empty())
            GTEST_SKIP() << "Pillow is not installed";
        ASSERT_EQ(document.makeBlank(), files::PcxResult::Ok);
        std::mt19937 random(3);
        // The distribution is over int because the standard does not allow it over uint8_t; the
        // value is narrowed afterwards.
        std::uniform_int_distribution<int> colour(0, 255);
        for (int16_t i = 0; i < kCount; ++i)
            for (int p = 0; p < kWidth * kHeight; ++p)
                document.sprites().frame(i)[p] = static_cast<uint8_t>(colour(random));
        // The remainder keeps each component from 0 to 63: component 6 is 66 % 64 = 2.
        // Neighbouring components differ, so a palette that is shifted or has its channels swapped
        // does not match.
        for (std::size_t i = 0; i < 768; ++i)
            document.palette()[i] = static_cast<uint8_t>((i * 11) % 64);
        // The save writes the sheet, not the sprites, so the sprites are laid out on it first.
        document.layoutSheet();
        ASSERT_EQ(document.sheet().save("SHEET.PCX"), files::PcxResult::Ok);
    }

    // Returns the command's exit code. The arguments go through a shell, so a value with spaces
    // needs its own quotes. Each call overwrites errors.txt, so errors() tells of the latest run
    // only.
    static int exportSheet(const std::string& arguments)
    {
        return run(std::string(BITPAINT_EXPORT_PROGRAM) + " SHEET.PCX --size 16x12 --count 20 " + arguments
                   + " 2> errors.txt");
    }
    static std::string errors() { return test::fileText("errors.txt"); }

    // One byte a pixel, row by row, 16 * 12 = 192 bytes: the same layout as the .idx files that
    // kJsonRead crops out of the picture.
    Bytes sprite(int i) const
    {
        const uint8_t* frame = document.sprites().frame(static_cast<int16_t>(i));
        return Bytes(frame, frame + kWidth * kHeight);
    }

    bp::test::TempFolder folder;
    doc::Document document { kCount, kWidth, kHeight };
};

// The script's output is read strictly in the order it was printed: the picture, the frames, the
// tags, the animations. A value left out or added in one part would shift everything after it.
TEST_F(EngineFilesTest, TheJsonAtlasNamesEveryRectangleOfThePictureAndEachTagARangeOfFrames)
{
    std::filesystem::create_directory("atlas");
    // Tags count sprites from 1, while the JSON counts frames from 0. A tag's @ gives milliseconds
    // and --delay microseconds, so idle's @50 is the same duration as the default of 50000.
    ASSERT_EQ(exportSheet("--sheet atlas/g.png --columns 6 --spacing 2 --margin 3 --json atlas/g.json --delay 50000 "
                          "--tag walk=1-8 --tag 'jump=9,10 9@250' --tag back=8-1 --tag 'idle=5@50' "
                          "--tag bounce=1-8,7-2 --tag 'slow=3-1@60' --tag 'turn=1-3,2,1'"),
              0)
        << errors();
    std::ofstream("read.py") << kJsonRead;
    // The script opens the picture by the name in the JSON, so it runs inside atlas, where g.png
    // only resolves if the name is relative to the JSON file.
    ASSERT_EQ(run("cd atlas && " + pillowPython() + " ../read.py g.json > ../read.txt"), 0);
    std::ifstream read("read.txt");
    std::string image;
    std::string format;
    int metaWidth = 0;
    int metaHeight = 0;
    int width = 0;
    int height = 0;
    int frames = 0;
    read >> image >> metaWidth >> metaHeight >> width >> height >> format >> frames;
    EXPECT_EQ(image, "g.png") << "the picture as the JSON file finds it";
    EXPECT_EQ(metaWidth, width);
    EXPECT_EQ(metaHeight, height);
    // Six columns of 16, five gaps of 2 and a margin of 3 on both sides: 96 + 10 + 6 = 112. Twenty
    // sprites in six columns need four rows, so the height is 48 + 6 + 6 = 60.
    EXPECT_EQ(width, 6 * 16 + 5 * 2 + 2 * 3);
    EXPECT_EQ(height, 4 * 12 + 3 * 2 + 2 * 3);
    EXPECT_EQ(format, "I8");

    // The sheet's 20 frames, then the tags that are no run of them up, down
    // or up and back at the frames' duration: jump (9, 10, 9 at 250 ms), slow
    // (3 down to 1 at 60 ms) and turn (1 to 3 and back to 1, the first twice).
    // Every frame is named by its index.
    struct Frame {
        int sprite;  // zero-based
        int duration;
    };
    // 20 sheet frames, then 3 for jump, 3 for slow and 5 for turn: 31 in all, with the added ones
    // starting at 20, 23 and 26. The tag table below uses these positions.
    std::vector<Frame> expected;
    for (int i = 0; i < kCount; ++i)
        expected.push_back({ i, 50 });
    for (const int sprite : { 8, 9, 8 })
        expected.push_back({ sprite, 250 });
    for (const int sprite : { 2, 1, 0 })
        expected.push_back({ sprite, 60 });
    for (const int sprite : { 0, 1, 2, 1, 0 })
        expected.push_back({ sprite, 50 });
    // Fatal, because the loop uses the count read from the file to index expected.
    ASSERT_EQ(frames, static_cast<int>(expected.size()));
    for (int i = 0; i < frames; ++i) {
        const Frame& e = expected[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i);
        std::string name;
        // The starting values are ones the checks reject. Once the output has run out, a read
        // leaves its variable as it was, so missing fields cannot pass as right ones.
        int x = 0, y = 0, w = 0, h = 0, rotated = 1, trimmed = 1, sx = 1, sy = 1, sw = 0, sh = 0, ow = 0, oh = 0;
        int duration = 0;
        read >> name >> x >> y >> w >> h >> rotated >> trimmed >> sx >> sy >> sw >> sh >> ow >> oh >> duration;
        EXPECT_EQ(name, std::to_string(i));
        // A column step is 16 + 2 and a row step 12 + 2. Sprite 8 is in column 2 of row 1, at x =
        // 3 + 36 = 39 and y = 3 + 14 = 17. An added frame points at its sprite's one rectangle, so
        // frames 8, 20 and 22 share it.
        EXPECT_EQ(x, 3 + (e.sprite % 6) * 18);
        EXPECT_EQ(y, 3 + (e.sprite / 6) * 14);
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        EXPECT_EQ(rotated, 0);
        EXPECT_EQ(trimmed, 0);
        EXPECT_EQ(sx, 0);
        EXPECT_EQ(sy, 0);
        EXPECT_EQ(sw, kWidth);
        EXPECT_EQ(sh, kHeight);
        EXPECT_EQ(ow, kWidth);
        EXPECT_EQ(oh, kHeight);
        EXPECT_EQ(duration, e.duration);
        EXPECT_EQ(readBytes("atlas/frame" + std::to_string(i) + ".idx"), sprite(e.sprite)) << "the rectangle's pixels";
    }
    // Each tag a range and how it plays it; each animation the frames as
    // played, by name.
    struct Tag {
        std::string name;
        int from;
        int to;
        std::string direction;
        std::vector<int> played;
    };
    // Both ends count: upTo(20, 22) gives 20, 21, 22.
    auto upTo = [](int from, int to) {
        std::vector<int> run;
        for (int i = from; i <= to; ++i)
            run.push_back(i);
        return run;
    };
    // bounce goes up and back without repeating either end, 14 frames, so it is a pingpong over 0
    // to 7. turn comes back to its first frame, which such a range would not play, so it has
    // frames of its own. slow runs straight down, but its 60 ms differ from the sheet's 50.
    const Tag tags[] = {
        { "walk", 0, 7, "forward", upTo(0, 7) },
        { "jump", 20, 22, "forward", upTo(20, 22) },
        { "back", 0, 7, "reverse", { 7, 6, 5, 4, 3, 2, 1, 0 } },
        { "idle", 4, 4, "forward", { 4 } },
        { "bounce", 0, 7, "pingpong", { 0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1 } },
        { "slow", 23, 25, "forward", upTo(23, 25) },
        { "turn", 26, 30, "forward", upTo(26, 30) },
    };
    int count = 0;
    read >> count;
    ASSERT_EQ(count, static_cast<int>(std::size(tags)));
    for (const Tag& tag : tags) {
        std::string name;
        std::string direction;
        int from = -1;
        int to = -1;
        read >> name >> from >> to >> direction;
        EXPECT_EQ(name, tag.name);
        EXPECT_EQ(from, tag.from) << tag.name;
        EXPECT_EQ(to, tag.to) << tag.name;
        EXPECT_EQ(direction, tag.direction) << tag.name;
    }
    // Python keeps an object's keys in file order, so this also checks that the animations come in
    // the order of the tags.
    read >> count;
    ASSERT_EQ(count, static_cast<int>(std::size(tags)));
    for (const Tag& tag : tags) {
        std::string name;
        std::size_t length = 0;
        read >> name >> length;
        EXPECT_EQ(name, tag.name);
        // Frame names are their indexes, so the names an animation lists can be read as numbers.
        std::vector<int> played(length);
        for (int& frame : played)
            read >> frame;
        EXPECT_EQ(played, tag.played) << tag.name;
    }
}

// The space in the file name becomes an underscore in the macros and arrays. A small C program
// prints all the header holds, and the numbers are compared in the same order.
TEST_F(EngineFilesTest, TheCHeaderCompilesAndHoldsThePaletteAndEverySprite)
{
    ASSERT_EQ(exportSheet("--c 'my hero.h'"), 0) << errors();
    std::ofstream("main.c") << R"(#include <stdio.h>
#include "my hero.h"
int main(void)
{
    printf("%d %d %d\n", MY_HERO_WIDTH, MY_HERO_HEIGHT, MY_HERO_COUNT);
    for (int i = 0; i < 768; ++i)
        printf("%d ", my_hero_palette[i]);
    for (int s = 0; s < MY_HERO_COUNT; ++s)
        for (int p = 0; p < MY_HERO_WIDTH * MY_HERO_HEIGHT; ++p)
            printf("%d ", my_hero_sprites[s][p]);
    return 0;
}
)";
    // With -Werror a mere warning from the header fails the test too.
    ASSERT_EQ(run("cc -std=c99 -Wall -Wextra -Werror -o shown main.c 2> cc.txt"), 0) << test::fileText("cc.txt");
    ASSERT_EQ(run("./shown > shown.txt"), 0);
    std::ifstream shown("shown.txt");
    int width = 0;
    int height = 0;
    int count = 0;
    shown >> width >> height >> count;
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    ASSERT_EQ(count, kCount);
    // The palette is expected with the document's own component values, not widened to eight bits.
    for (std::size_t i = 0; i < 768; ++i) {
        int value = -1;
        shown >> value;
        ASSERT_EQ(value, document.palette()[i]) << i;
    }
    for (int s = 0; s < kCount; ++s) {
        for (int p = 0; p < kWidth * kHeight; ++p) {
            int value = -1;
            shown >> value;
            ASSERT_EQ(value, document.sprites().frame(static_cast<int16_t>(s))[p]) << s << " " << p;
        }
    }
}

// Each refusal must give exit code 2 and its message. Most cases also name a valid --sheet output,
// so the missing g.png shows that options are checked before anything is written.
TEST_F(EngineFilesTest, BadTagsAndOptionsWithoutTheirOutputAreRefusedAndWriteNothing)
{
    struct Case {
        const char* options;
        const char* message;
    };
    // Messages are looked for as a part of standard error, so a short one such as "bad tag" leaves
    // the rest open. Tag walk=1-21 goes one past the 20 sprites.
    const Case cases[] = {
        { "--json g.json", "--json belongs to --sheet" },
        { "--sheet g.png --tag walk=1-3", "--tag belongs to --json" },
        { "--sheet g.png --json g.json --tag walk", "bad tag 'walk'" },
        { "--sheet g.png --json g.json --tag =1-3", "bad tag '=1-3'" },
        { "--sheet g.png --json g.json --tag walk=1-21", "bad tag 'walk=1-21'" },
        { "--sheet g.png --json g.json --tag walk=1-3@", "bad tag 'walk=1-3@'" },
        { "--sheet g.png --json g.json --tag walk=1-3@-1", "bad tag" },
        { "--sheet g.png --json g.json --tag walk=1-3@655351", "bad tag" },
        { "--sheet g.png --json g.png", "are the same file" },
        { "--sheet g.png --json g.json --tag walk=1-3 --tag run=4-6 --tag walk=7-9",
          "the tag name 'walk' is given twice" },
        { "--c SHEET.PCX", "the sheet" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(exportSheet(c.options), 2);
        EXPECT_NE(errors().find(c.message), std::string::npos) << errors();
        EXPECT_FALSE(std::filesystem::exists("g.png"));
        EXPECT_FALSE(std::filesystem::exists("g.json"));
    }
}

}  // namespace
}  // namespace bp::exporter
