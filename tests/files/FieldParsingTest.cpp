// The checks behind every form: sizes and counts, file names that must or
// must not exist, sprite numbers.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    ParseResult result;
    int16_t storedCount;  // when the sizes are accepted
};

// Width first, then height, then count; a negative number fails the range
// test as a large unsigned value; counts beyond the sheet are fitted.
const SizeCase kSizeCases[] = {
    { "24", "24", "60", ParseResult::Accepted, 60 },
    { "24", "24", "99", ParseResult::Accepted, 99 },
    { "64", "64", "20", reducedTo(15), 15 },
    { "64", "64", "15", ParseResult::Accepted, 15 },
    { "32", "32", "61", reducedTo(60), 60 },
    { "48", "48", "99", reducedTo(24), 24 },
    { "2", "2", "99", ParseResult::Accepted, 99 },
    { "2", "64", "1", ParseResult::Accepted, 1 },
    { "1", "24", "10", ParseResult::BadWidth, 0 },
    { "65", "24", "10", ParseResult::BadWidth, 0 },
    { "", "24", "10", ParseResult::BadWidth, 0 },
    { "-2", "24", "10", ParseResult::BadWidth, 0 },
    { "ab", "0", "0", ParseResult::BadWidth, 0 },
    { "24", "0", "0", ParseResult::BadHeight, 0 },
    { "24", "65", "10", ParseResult::BadHeight, 0 },
    { "24", "24", "0", ParseResult::BadCount, 0 },
    { "24", "24", "-1", ParseResult::BadCount, 0 },
    { "24", "24", "", ParseResult::BadCount, 0 },
};

TEST(ParseNewSprite, ChecksSizesInOrderAndFitsTheCount)
{
    for (const auto& c : kSizeCases) {
        SCOPED_TRACE(std::string(c.width) + "x" + c.height + " n=" + c.count);
        int16_t w = -100, h = -100, n = -100;
        EXPECT_EQ(parseNewSprite(c.width, c.height, c.count, w, h, n), c.result);
        if (acceptedSizes(c.result)) {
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
        EXPECT_EQ(name, acceptedSizes(c.result) ? "SHEET.PCX" : "OLD");
        if (acceptedSizes(c.result))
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
    EXPECT_EQ(parseOpenFile("NOSUCH.PCX", "99", "0", "0", name, w, h, n), ParseResult::CannotOpen);
    EXPECT_EQ(parseOpenFile("", "24", "24", "60", name, w, h, n), ParseResult::CannotOpen);
    EXPECT_EQ(name, "OLD");
    EXPECT_EQ(w, 5);
}

TEST(ParseOpenFile, KeepsTheNameAsTypedAndFindsItIgnoringCase)
{
    test::TempFolder folder;
    writeFile("SHEET.PCX");
    std::string name;
    int16_t w = 0, h = 0, n = 0;
    EXPECT_EQ(parseOpenFile("sheet.pcx", "24", "24", "60", name, w, h, n), ParseResult::Accepted);
    EXPECT_EQ(name, "sheet.pcx");
}

TEST(ParseFileNames, ExistenceDecidesTheResultAndTheCopy)
{
    test::TempFolder folder;
    writeFile("THERE.DAT");

    std::string name = "OLD";
    EXPECT_EQ(parseSaveAs("NEW.PCX", name), ParseResult::Accepted);
    EXPECT_EQ(name, "NEW.PCX");
    // Save As copies the name even when the file exists; the command puts the
    // old one back if the user declines the overwrite.
    EXPECT_EQ(parseSaveAs("THERE.DAT", name), ParseResult::FileExists);
    EXPECT_EQ(name, "THERE.DAT");
    EXPECT_EQ(parseSaveAs("there.dat", name), ParseResult::FileExists);

    name = "OLD";
    EXPECT_EQ(parseOpenPalette("MISSING.PAL", name), ParseResult::CannotOpen);
    EXPECT_EQ(name, "OLD");
    EXPECT_EQ(parseOpenPalette("THERE.DAT", name), ParseResult::Accepted);
    EXPECT_EQ(name, "THERE.DAT");

    name = "OLD";
    EXPECT_EQ(parseSavePalette("THERE.DAT", name), ParseResult::FileExists);
    EXPECT_EQ(name, "OLD");
    EXPECT_EQ(parseSavePalette("NEW.PAL", name), ParseResult::Accepted);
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
        EXPECT_EQ(parseOpenFile(typed, "24", "24", "60", name, w, h, n), ParseResult::CannotOpen);
        EXPECT_EQ(parseOpenPalette(typed, name), ParseResult::CannotOpen);
        EXPECT_EQ(name, "OLD");
    }
}

// Save As and Save Palette ask before replacing anything a save would
// replace, readable or not, and before writing through a link that leads to
// no file yet; a folder, a pipe or a chain of links without end is no such
// file (the save refuses it with its own message), nor is a name of blanks.
TEST(ParseFileNames, WhatExistsUnderTheNameForSaving)
{
    test::TempFolder folder;
    writeFile("PLAIN.PCX");
    writeFile("LOCKED.PCX");
    ::chmod("LOCKED.PCX", 0);
    std::filesystem::create_directory("SHEETS");
    ASSERT_EQ(mkfifo("PIPE.PCX", 0600), 0);
    std::filesystem::create_symlink("PLAIN.PCX", "LINK.PCX");
    std::filesystem::create_symlink("GONE.PCX", "DANGLING.PCX");
    std::filesystem::create_symlink("LOOP.PCX", "LOOP.PCX");
    struct Case {
        const char* typed;
        bool exists;
    };
    const Case cases[] = {
        { "PLAIN.PCX", true }, { "plain.pcx", true }, { "./Plain.Pcx", true }, { "LOCKED.PCX", true },
        { "LINK.PCX", true }, { "DANGLING.PCX", true }, { "dangling.pcx", true }, { "LOOP.PCX", false },
        { "SHEETS", false }, { "PIPE.PCX", false }, { "NEW.PCX", false }, { "", false }, { "  ", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(fileExists(c.typed), c.exists);
        std::string name = "OLD";
        EXPECT_EQ(parseSaveAs(c.typed, name), c.exists ? ParseResult::FileExists : ParseResult::Accepted);
        EXPECT_EQ(name, c.typed);
        name = "OLD";
        EXPECT_EQ(parseSavePalette(c.typed, name), c.exists ? ParseResult::FileExists : ParseResult::Accepted);
        EXPECT_EQ(name, c.exists ? "OLD" : c.typed);
    }
}

// A file that may be written but not read is still there to be lost. Run by
// an ordinary user (permissions do not hold for the superuser), in a child.
TEST(ParseFileNames, AWriteOnlyFileExists)
{
    test::TempFolder folder;
    ::chmod(".", 0777);
    writeFile("WRITEONLY.PCX");
    ::chmod("WRITEONLY.PCX", 0222);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(10);
        if (fileCanBeOpened("WRITEONLY.PCX"))
            ::_exit(11);  // the test would prove nothing
        std::string name;
        int failures = 0;
        failures += parseSaveAs("WRITEONLY.PCX", name) != ParseResult::FileExists;
        failures += parseSaveAs("writeonly.pcx", name) != ParseResult::FileExists;
        failures += parseSavePalette("WriteOnly.Pcx", name) != ParseResult::FileExists;
        ::_exit(failures);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no ordinary user, 11: readable, else the failed checks";
}

TEST(ParseCopySprite, NumbersFromOneWithinTheSet)
{
    struct Case {
        const char* from;
        const char* to;
        ParseResult result;
        int16_t source;
        int16_t destination;
    };
    const Case cases[] = {
        { "3", "3", ParseResult::Accepted, 2, 2 },
        { "1", "60", ParseResult::Accepted, 0, 59 },
        { " 5", "+6", ParseResult::Accepted, 4, 5 },
        { "1", "", ParseResult::BadSpriteNumber, 0, 0 },
        { "", "1", ParseResult::BadSpriteNumber, 0, 0 },
        { "0", "1", ParseResult::BadSpriteNumber, 0, 0 },
        { "1", "61", ParseResult::BadSpriteNumber, 0, 0 },
        { "-1", "2", ParseResult::BadSpriteNumber, 0, 0 },
        { "x", "2", ParseResult::BadSpriteNumber, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        int16_t s = -50, d = -50;
        EXPECT_EQ(parseCopySprite(c.from, c.to, 60, s, d), c.result);
        EXPECT_EQ(s, c.result == ParseResult::Accepted ? c.source : -50);
        EXPECT_EQ(d, c.result == ParseResult::Accepted ? c.destination : -50);
    }
}

}  // namespace
}  // namespace bp::files
