// The check of the start-up data files, and the files the build generates.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "anim/DataFileCheck.h"
#include "anim/DataSheet.h"
#include "files/PcxImage.h"
#include "StartupFiles.h"
#include "TestSupport.h"

namespace bp::anim {
namespace {

using test::Bytes;

// A file whose check comes out as `sum` passes exactly when the check value
// is that sum; the others are corrupt.
CheckResult expectedFor(uint8_t sum) { return sum == kDataFileCheckValue ? CheckResult::Good : CheckResult::Corrupt; }

struct SumCase {
    const char* name;
    Bytes bytes;
    uint8_t sum;
};

TEST(DataFileCheck, TextReadExclusiveOr)
{
    const uint8_t v = kDataFileCheckValue;
    const SumCase cases[] = {
        { "last byte cancels", { 0x12, 0x34, 0x56 }, 0x26 },
        { "0x0D is dropped", { 0x12, 0x0D, 0x34, 0x56 }, 0x26 },
        { "0x0D at the end is dropped", { 0x12, 0x34, 0x56, 0x0D }, 0x26 },
        { "0x1A ends the file", { 0x12, 0x34, 0x1A, 0x56 }, 0x12 },
        { "0x1A first: nothing read", { 0x1A, 0x12, 0x34 }, 0x00 },
        { "one byte cancels itself", { 0x77 }, 0x00 },
        { "empty", {}, 0x00 },
        { "the check value then any byte", { v, 0x99 }, v },
        { "the check value, a carriage return, any byte", { v, 0x0D, 0x0D, 0x42 }, v },
    };
    bp::test::TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dataFileChecksum(c.bytes.data(), c.bytes.size()), c.sum);
        test::writeBytes("CHECK.DAT", c.bytes);
        EXPECT_EQ(checkDataFile("CHECK.DAT"), expectedFor(c.sum));
    }
    EXPECT_NE(kDataFileCheckValue, 0) << "an empty file must be corrupt";
    EXPECT_EQ(checkDataFile("MISSING.DAT"), CheckResult::CannotOpen);
    // Any case of the name finds the file.
    test::writeBytes("CHECK.DAT", { v, 1 });
    EXPECT_EQ(checkDataFile("check.dat"), CheckResult::Good);
}

// A folder or a pipe under the name cannot be opened, and checking one never
// waits.
TEST(DataFileCheck, FoldersAndPipesCannotBeOpened)
{
    bp::test::TempFolder folder;
    std::filesystem::create_directory("FOLDER.DAT");
    ASSERT_EQ(::mkfifo("PIPE.DAT", 0600), 0);
    EXPECT_EQ(checkDataFile("FOLDER.DAT"), CheckResult::CannotOpen);
    EXPECT_EQ(checkDataFile("PIPE.DAT"), CheckResult::CannotOpen);
    files::PcxImage image;
    EXPECT_EQ(loadDataSheet(image, "FOLDER.DAT"), DataSheetResult::CannotOpen);
    EXPECT_EQ(loadDataSheet(image, "PIPE.DAT"), DataSheetResult::CannotOpen);
}

struct FrameTable {
    int count;
    int width;
    int height;
    int (*x)(int);
    int (*y)(int);
};

struct DataFile {
    const char* name;
    std::vector<FrameTable> sets;
};

const DataFile kDataFiles[] = {
    { "MELBAX.DAT",
      { { 6, 50, 50, [](int i) { return 50 * i; }, [](int) { return 0; } },
        { 8, 30, 20, [](int i) { return 30 * i; }, [](int) { return 160; } } } },
    { "VORLUNE.DAT",
      { { 8, 36, 36, [](int i) { return i == 0 ? 252 : 36 * (i - 1); }, [](int i) { return i == 0 ? 0 : 36; } },
        { 13, 24, 24, [](int i) { return i < 2 ? 264 + 24 * i : 24 * (i - 2); },
          [](int i) { return i < 2 ? 48 : 72; } },
        { 10, 24, 19, [](int i) { return 24 * i; }, [](int) { return 0; } },
        { 10, 24, 24, [](int i) { return i < 2 ? 264 + 24 * i : 24 * (i - 2); },
          [](int i) { return i < 2 ? 72 : 96; } } } },
};

// The generated files pass the check with neither a 0x1A nor a 0x0D in them
// (so the check covers every byte), load as whole sheets, and every frame the
// animations cut holds ink; nothing lies between the frames.
TEST(GeneratedDataFiles, PassLoadAndEveryFrameHoldsInk)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    for (const auto& file : kDataFiles) {
        SCOPED_TRACE(file.name);
        const Bytes bytes = test::readBytes(file.name);
        ASSERT_GT(bytes.size(), 128U + 769U);
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0x1A), 0);
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0x0D), 0);
        EXPECT_EQ(checkDataFile(file.name), CheckResult::Good);

        files::PcxImage image;
        ASSERT_EQ(loadDataSheet(image, file.name), DataSheetResult::Ok);
        std::vector<bool> covered(64000);
        for (const auto& set : file.sets)
            for (int i = 0; i < set.count; ++i) {
                int ink = 0;
                for (int y = 0; y < set.height; ++y)
                    for (int x = 0; x < set.width; ++x) {
                        const int at = (set.y(i) + y) * 320 + set.x(i) + x;
                        ASSERT_FALSE(covered[static_cast<std::size_t>(at)]) << "frames overlap at " << at;
                        covered[static_cast<std::size_t>(at)] = true;
                        ink += image.pixels()[at] != 0 ? 1 : 0;
                    }
                EXPECT_GT(ink, set.width * set.height / 20) << "frame " << i << " of a " << set.width << "x"
                                                           << set.height << " set";
            }
        for (int at = 0; at < 64000; ++at) {
            if (!covered[static_cast<std::size_t>(at)]) {
                ASSERT_EQ(image.pixels()[at], 0) << "stray ink at " << at % 320 << "," << at / 320;
            }
        }
    }
}

// What the pictures promise the animations: the opening's letters all cast
// shadows and its sky brightens with the entry; the title's art keeps still
// while 36-251 cycle, its narrow I leaves room for the N, its colour ring
// closes on itself, and both files keep the text colours in 0-15.
TEST(GeneratedDataFiles, ColoursFitTheAnimations)
{
    bp::test::TempFolder folder;
    folder.copyDataFiles();
    files::PcxImage opening;
    files::PcxImage title;
    ASSERT_EQ(loadDataSheet(opening, "MELBAX.DAT"), DataSheetResult::Ok);
    ASSERT_EQ(loadDataSheet(title, "VORLUNE.DAT"), DataSheetResult::Ok);

    auto brightness = [](const uint8_t* palette, int i) {
        return palette[3 * i] * 3 + palette[3 * i + 1] * 6 + palette[3 * i + 2];
    };
    for (int i = 195; i < 256; ++i)
        EXPECT_GT(brightness(opening.palette(), i), brightness(opening.palette(), i - 1)) << "sky entry " << i;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 300; ++x) {
            const uint8_t c = opening.pixels()[y * 320 + x];
            ASSERT_TRUE(c == 0 || (c >= 16 && c < 64)) << "letter colour " << int { c };
        }

    for (int at = 0; at < 64000; ++at) {
        const uint8_t c = title.pixels()[at];
        ASSERT_TRUE(c < 36 || c > 251) << "cycling colour " << int { c } << " at " << at % 320 << "," << at / 320;
    }
    // Frame 5, the narrow I at (0, 36) + 4 * 36, keeps its ink in columns 0-6.
    for (int y = 36; y < 72; ++y)
        for (int x = 144 + 7; x < 180; ++x)
            ASSERT_EQ(title.pixels()[y * 320 + x], 0) << "narrow I at column " << x - 144;
    // Neighbouring entries of the ring differ little, 251 and 36 included.
    auto step = [&](int a, int b) {
        int d = 0;
        for (int k = 0; k < 3; ++k)
            d = std::max(d, std::abs(title.palette()[3 * a + k] - title.palette()[3 * b + k]));
        return d;
    };
    for (int i = 36; i < 251; ++i)
        EXPECT_LE(step(i, i + 1), 6) << "ring entries " << i << ", " << i + 1;
    EXPECT_LE(step(251, 36), 6) << "the ring's seam";

    const uint8_t text[16][3] = { { 0, 0, 0 },    { 0, 0, 42 },   { 0, 42, 0 },   { 0, 42, 42 },
                                  { 42, 0, 0 },   { 42, 0, 42 },  { 42, 21, 0 },  { 42, 42, 42 },
                                  { 21, 21, 21 }, { 21, 21, 63 }, { 21, 63, 21 }, { 21, 63, 63 },
                                  { 63, 21, 21 }, { 63, 21, 63 }, { 63, 63, 21 }, { 63, 63, 63 } };
    for (const files::PcxImage* image : { &opening, &title })
        for (int i = 0; i < 16; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(image->palette()[3 * i + k], text[i][k]) << "text colour " << i;
}

// A file that passes the check but is cut short is no whole sheet: corrupt.
TEST(GeneratedDataFiles, ShortFileThatPassesIsCorrupt)
{
    bp::test::TempFolder folder;
    test::placeFlawed("MELBAX.DAT", test::Flaw::ShortButPassing);
    EXPECT_EQ(checkDataFile("MELBAX.DAT"), CheckResult::Good);
    files::PcxImage image;
    EXPECT_EQ(image.load("MELBAX.DAT"), files::PcxResult::Ok) << "the sheet reader takes short bodies";
    EXPECT_EQ(loadDataSheet(image, "MELBAX.DAT"), DataSheetResult::Corrupt);
}

// The largest sheet there can be (every pixel two bytes) passes and loads;
// one byte more is corrupt to the check and to the load, whatever it holds.
TEST(GeneratedDataFiles, FilesLargerThanAnySheetAreCorrupt)
{
    bp::test::TempFolder folder;
    Bytes largest = test::generated("MELBAX.DAT");
    largest.resize(128);
    for (int p = 0; p < 64000; ++p)
        largest.insert(largest.end(), { 0xC1, static_cast<uint8_t>(0xC0 + p % 64) });
    largest.push_back(0x0C);
    largest.resize(largest.size() + 768, 0x10);
    ASSERT_EQ(largest.size(), kLargestDataFile);
    test::repairCheck(largest);
    test::writeBytes("LARGEST.DAT", largest);
    files::PcxImage image;
    EXPECT_EQ(checkDataFile("LARGEST.DAT"), CheckResult::Good);
    ASSERT_EQ(loadDataSheet(image, "LARGEST.DAT"), DataSheetResult::Ok);
    EXPECT_EQ(image.pixels()[63999], 0xC0 + 63999 % 64);

    test::placeFlawed("MELBAX.DAT", test::Flaw::LargeButPassing);
    EXPECT_EQ(test::readBytes("MELBAX.DAT").size(), kLargestDataFile + 1);
    EXPECT_EQ(dataFileChecksum(test::readBytes("MELBAX.DAT").data(), kLargestDataFile + 1), kDataFileCheckValue);
    EXPECT_EQ(checkDataFile("MELBAX.DAT"), CheckResult::Corrupt);
    EXPECT_EQ(loadDataSheet(image, "MELBAX.DAT"), DataSheetResult::Corrupt);
}

}  // namespace
}  // namespace bp::anim
