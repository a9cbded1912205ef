// The checks behind every form: sizes and counts, file names that must or
// must not exist, sprite numbers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/FieldParsing.h"
#include "support/TestSupport.h"

namespace bp::files {
namespace {

void writeFile(const char* name)
{
    std::ofstream(name, std::ios::binary) << "x";
}

TEST(FieldNumber, ReadsLikeTheDecimalConversion)
{
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        { "", 0 }, { "  ", 0 }, { "24", 24 }, { " 7", 7 }, { "+9", 9 }, { "-1", -1 },
        { "12ab", 12 }, { "ab", 0 }, { "-", 0 }, { "3 4", 3 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(readFieldNumber(c.text), c.value) << '"' << c.text << '"';
}

struct SizeCase {
    const char* width;
    const char* height;
    const char* count;
    int16_t result;
    int16_t storedCount;  // when result >= 0
};

// Width first, then height, then count; a negative number fails the range
// test as a large unsigned value; counts beyond the sheet are fitted.
const SizeCase kSizeCases[] = {
    { "24", "24", "60", 0, 60 },
    { "24", "24", "99", 0, 99 },
    { "64", "64", "20", 15, 15 },
    { "64", "64", "15", 0, 15 },
    { "32", "32", "61", 60, 60 },
    { "48", "48", "99", 24, 24 },
    { "2", "2", "99", 0, 99 },
    { "2", "64", "1", 0, 1 },
    { "1", "24", "10", parse_result::BadWidth, 0 },
    { "65", "24", "10", parse_result::BadWidth, 0 },
    { "", "24", "10", parse_result::BadWidth, 0 },
    { "-2", "24", "10", parse_result::BadWidth, 0 },
    { "ab", "0", "0", parse_result::BadWidth, 0 },
    { "24", "0", "0", parse_result::BadHeight, 0 },
    { "24", "65", "10", parse_result::BadHeight, 0 },
    { "24", "24", "0", parse_result::BadCount, 0 },
    { "24", "24", "-1", parse_result::BadCount, 0 },
    { "24", "24", "", parse_result::BadCount, 0 },
};

TEST(ParseNewSprite, ChecksSizesInOrderAndFitsTheCount)
{
    for (const auto& c : kSizeCases) {
        SCOPED_TRACE(std::string(c.width) + "x" + c.height + " n=" + c.count);
        int16_t w = -100, h = -100, n = -100;
        EXPECT_EQ(parseNewSprite(c.width, c.height, c.count, w, h, n), c.result);
        if (c.result >= 0) {
            EXPECT_EQ(w, readFieldNumber(c.width));
            EXPECT_EQ(h, readFieldNumber(c.height));
            EXPECT_EQ(n, c.storedCount);
        } else {
            EXPECT_EQ(w, -100);
            EXPECT_EQ(h, -100);
            EXPECT_EQ(n, -100);
        }
    }
}

TEST(ParseOpenFile, SameChecksAfterTheFileAndNameOnlyOnSuccess)
{
    test::TempFolder folder;
    writeFile("SHEET.PCX");
    for (const auto& c : kSizeCases) {
        SCOPED_TRACE(std::string(c.width) + "x" + c.height + " n=" + c.count);
        std::string name = "OLD";
        int16_t w = -100, h = -100, n = -100;
        EXPECT_EQ(parseOpenFile("SHEET.PCX", c.width, c.height, c.count, name, w, h, n), c.result);
        EXPECT_EQ(name, c.result >= 0 ? "SHEET.PCX" : "OLD");
        if (c.result >= 0)
            EXPECT_EQ(n, c.storedCount);
        else
            EXPECT_EQ(n, -100);
    }
}

TEST(ParseOpenFile, MissingFileIsReportedBeforeBadSizes)
{
    test::TempFolder folder;
    std::string name = "OLD";
    int16_t w = 5, h = 5, n = 5;
    EXPECT_EQ(parseOpenFile("NOSUCH.PCX", "99", "0", "0", name, w, h, n), parse_result::CannotOpen);
    EXPECT_EQ(parseOpenFile("", "24", "24", "60", name, w, h, n), parse_result::CannotOpen);
    EXPECT_EQ(name, "OLD");
    EXPECT_EQ(w, 5);
}

TEST(ParseOpenFile, KeepsTheNameAsTypedAndFindsItIgnoringCase)
{
    test::TempFolder folder;
    writeFile("SHEET.PCX");
    std::string name;
    int16_t w = 0, h = 0, n = 0;
    EXPECT_EQ(parseOpenFile("sheet.pcx", "24", "24", "60", name, w, h, n), 0);
    EXPECT_EQ(name, "sheet.pcx");
}

TEST(ParseFileNames, ExistenceDecidesTheResultAndTheCopy)
{
    test::TempFolder folder;
    writeFile("THERE.DAT");

    std::string name = "OLD";
    EXPECT_EQ(parseSaveAs("NEW.PCX", name), 0);
    EXPECT_EQ(name, "NEW.PCX");
    // Save As copies the name even when the file exists; the command puts the
    // old one back if the user declines the overwrite.
    EXPECT_EQ(parseSaveAs("THERE.DAT", name), parse_result::FileExists);
    EXPECT_EQ(name, "THERE.DAT");
    EXPECT_EQ(parseSaveAs("there.dat", name), parse_result::FileExists);

    name = "OLD";
    EXPECT_EQ(parseOpenPalette("MISSING.PAL", name), parse_result::CannotOpen);
    EXPECT_EQ(name, "OLD");
    EXPECT_EQ(parseOpenPalette("THERE.DAT", name), 0);
    EXPECT_EQ(name, "THERE.DAT");

    name = "OLD";
    EXPECT_EQ(parseSavePalette("THERE.DAT", name), parse_result::FileExists);
    EXPECT_EQ(name, "OLD");
    EXPECT_EQ(parseSavePalette("NEW.PAL", name), 0);
    EXPECT_EQ(name, "NEW.PAL");
}

// A folder or a pipe under the typed name is no file to open: Open and Open
// Palette refuse it at once instead of failing later (or, for a pipe, waiting
// for a writer that never comes).
TEST(ParseFileNames, FoldersAndPipesAreNotFiles)
{
    test::TempFolder folder;
    std::filesystem::create_directory("SHEETS");
    ASSERT_EQ(mkfifo("PIPE.PCX", 0600), 0);
    for (const char* typed : { "SHEETS", "sheets", "PIPE.PCX" }) {
        SCOPED_TRACE(typed);
        std::string name = "OLD";
        int16_t w = 5, h = 5, n = 5;
        EXPECT_FALSE(fileCanBeOpened(typed));
        EXPECT_EQ(parseOpenFile(typed, "24", "24", "60", name, w, h, n), parse_result::CannotOpen);
        EXPECT_EQ(parseOpenPalette(typed, name), parse_result::CannotOpen);
        EXPECT_EQ(name, "OLD");
    }
}

TEST(ParseCopySprite, NumbersFromOneWithinTheSet)
{
    struct Case {
        const char* from;
        const char* to;
        int16_t result;
        int16_t source;
        int16_t destination;
    };
    const Case cases[] = {
        { "3", "3", 0, 2, 2 },
        { "1", "60", 0, 0, 59 },
        { " 5", "+6", 0, 4, 5 },
        { "1", "", parse_result::BadSpriteNumber, 0, 0 },
        { "", "1", parse_result::BadSpriteNumber, 0, 0 },
        { "0", "1", parse_result::BadSpriteNumber, 0, 0 },
        { "1", "61", parse_result::BadSpriteNumber, 0, 0 },
        { "-1", "2", parse_result::BadSpriteNumber, 0, 0 },
        { "x", "2", parse_result::BadSpriteNumber, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        int16_t s = -50, d = -50;
        EXPECT_EQ(parseCopySprite(c.from, c.to, 60, s, d), c.result);
        EXPECT_EQ(s, c.result == 0 ? c.source : -50);
        EXPECT_EQ(d, c.result == 0 ? c.destination : -50);
    }
}

}  // namespace
}  // namespace bp::files
