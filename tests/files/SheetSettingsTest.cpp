// The settings file beside a sheet: its text both ways, files that are not
// ours or not of this version, hostile values, and writes that keep the old
// file when they fail.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <iterator>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/SheetSettings.h"
#include "support/CaseNames.h"
#include "support/FileBytes.h"
#include "support/TestSupport.h"

namespace bp::files {
namespace {

// Puts the section line and version 1 in front of `rest`, so that a case spells out just the part
// it is about.
std::string headerAnd(const std::string& rest) { return "[bitpaint]\nversion = 1\n" + rest; }
// A complete sprite section. It ends with a newline, so lines appended to it still belong to
// [sprites] until another section opens, as "shade = 3" does below.
const std::string kSizes = "[sprites]\nwidth = 24\nheight = 16\ncount = 10\n";

// Binary mode leaves line ends and control bytes as given. The stream is a temporary, so the file
// is flushed and closed before the function returns.
void writeText(const std::filesystem::path& name, const std::string& text)
{
    std::ofstream(name, std::ios::binary) << text;
}

std::string readText(const std::filesystem::path& name)
{
    const test::Bytes bytes = test::readBytes(name);
    return std::string(bytes.begin(), bytes.end());
}

TEST(SheetSettingsTest, RoundTripKeepsEverySetting)
{
    // Awkward values on purpose: a frame that comes twice in a sequence, a 0 after it, an empty
    // field, and "9 = x", whose own equals sign must not be taken for the one between key and
    // value.
    SheetSettings settings { 24, 16, 10, { { "walk", "1-4", 120 }, { "jump", "5,6,7,6", 0 }, { "idle-2", "8x3", 500 } },
                             "walk", { "1-4", "", "9 = x", "10", "1" } };
    SheetSettings back;
    ASSERT_EQ(parseSheetSettings(formatSheetSettings(settings), back), SettingsRead::Ok);
    EXPECT_EQ(back, settings);
}

TEST(SheetSettingsTest, RoundTripKeepsTheColourCycles)
{
    using gfx::CycleDirection;
    SheetSettings settings { 24, 16, 10, {}, "", {} };
    // Covers the three directions, a range of a single entry, one that is off, and the speed 1, a
    // thousandth of a step a second.
    settings.cycles = { { 16, 31, 2500, CycleDirection::PingPong, true },
                        { 32, 32, 1, CycleDirection::Forward, false },
                        { 200, 240, 60'000, CycleDirection::Backward, true } };
    SheetSettings back;
    ASSERT_EQ(parseSheetSettings(formatSheetSettings(settings), back), SettingsRead::Ok);
    EXPECT_EQ(back, settings);
    // Nine are more than a set keeps.
    settings.cycles.resize(gfx::kMaxCycleRanges + 1, gfx::CycleRange { 1, 2, 1000 });
    // The limit shows on reading: the text is still made from too many ranges, and the parser
    // refuses it. The added ones are plain 1-2 ranges at one step a second, so their number is
    // what is wrong.
    EXPECT_EQ(parseSheetSettings(formatSheetSettings(settings), back), SettingsRead::Damaged);
}

// The suffix goes after the whole name, so the sheet's own extension and its folder both stay.
TEST(SheetSettingsTest, TheNameIsTheSheetsWithASuffix)
{
    EXPECT_EQ(settingsFileName("HERO.PCX"), "HERO.PCX.bitpaint");
    EXPECT_EQ(settingsFileName("sheets/a.pcx"), "sheets/a.pcx.bitpaint");
}

// One text and the answer the parser must give. `what` also becomes the test's name, through
// namePart.
struct TextCase {
    const char* what;
    std::string text;
    SettingsRead expected;
};

class SettingsTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(SettingsTextTest, IsReadOrRefused)
{
    // The sevens are a marker that no text below contains, so a parser that stores values before
    // it finds the fault is caught. For texts that are accepted, just the answer is checked here;
    // the round trips compare the values.
    SheetSettings out { 7, 7, 7, {} };
    EXPECT_EQ(parseSheetSettings(GetParam().text, out), GetParam().expected);
    if (GetParam().expected != SettingsRead::Ok) {
        EXPECT_EQ(out, (SheetSettings { 7, 7, 7, {} })) << "a refused file changes nothing";
    }
}

// Most refused texts differ from an accepted one in a single point, so the answer can be traced to
// it. 65537 is there because cut to 16 bits it would become 1, a valid count. The "pcx bytes"
// string is given its length, as it would otherwise end at its first nul. The "huge" text adds
// nothing but a comment line of # signs, so its size alone is at fault. An empty value such as
// "stop =" is accepted, while a key that must be there, such as an animation's sequence, may not
// be left out.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsTextTest,
    testing::Values(
        TextCase { "plain", headerAnd(kSizes), SettingsRead::Ok },
        TextCase { "comments blanks and CRLF", "# made by hand\r\n\r\n[bitpaint]\r\n  version=1 \r\n; sizes\r\n" + kSizes,
                   SettingsRead::Ok },
        TextCase { "unknown keys and sections passed over", headerAnd(kSizes + "shade = 3\n[layers]\nfoo = bar\n"),
                   SettingsRead::Ok },
        TextCase { "empty", "", SettingsRead::Damaged },
        TextCase { "foreign ini", "[core]\nbare = false\n" + kSizes, SettingsRead::Damaged },
        TextCase { "no version", "[bitpaint]\n" + kSizes, SettingsRead::Damaged },
        TextCase { "pcx bytes", std::string("\x0a\x05\x01\x08\0\0\0\0", 8), SettingsRead::Damaged },
        TextCase { "json", "{\"width\": 24}\n", SettingsRead::Damaged },
        TextCase { "line without equals", headerAnd(kSizes + "width 24\n"), SettingsRead::Damaged },
        TextCase { "unclosed section", headerAnd("[sprites\n"), SettingsRead::Damaged },
        TextCase { "newer version", "[bitpaint]\nversion = 2\n" + kSizes, SettingsRead::Newer },
        TextCase { "version not a number", "[bitpaint]\nversion = one\n" + kSizes, SettingsRead::Damaged },
        TextCase { "no count", headerAnd("[sprites]\nwidth = 24\nheight = 24\n"), SettingsRead::Damaged },
        TextCase { "width too small", headerAnd("[sprites]\nwidth = 1\nheight = 24\ncount = 1\n"), SettingsRead::Damaged },
        TextCase { "height too large", headerAnd("[sprites]\nwidth = 2\nheight = 65\ncount = 1\n"),
                   SettingsRead::Damaged },
        TextCase { "count zero", headerAnd("[sprites]\nwidth = 2\nheight = 2\ncount = 0\n"), SettingsRead::Damaged },
        TextCase { "count beyond 16 bits", headerAnd("[sprites]\nwidth = 2\nheight = 2\ncount = 65537\n"),
                   SettingsRead::Damaged },
        TextCase { "negative width", headerAnd("[sprites]\nwidth = -24\nheight = 2\ncount = 1\n"), SettingsRead::Damaged },
        TextCase { "number with junk", headerAnd("[sprites]\nwidth = 24px\nheight = 2\ncount = 1\n"),
                   SettingsRead::Damaged },
        TextCase { "animation without sequence", headerAnd(kSizes + "[animation]\nname = walk\n"), SettingsRead::Damaged },
        TextCase { "animation name with blanks", headerAnd(kSizes + "[animation]\nname = w a\nsequence = 1\n"),
                   SettingsRead::Damaged },
        TextCase { "animation speed too large",
                   headerAnd(kSizes + "[animation]\nname = w\nsequence = 1\nmilliseconds = 99999999\n"),
                   SettingsRead::Damaged },
        TextCase { "sequence too long", headerAnd(kSizes + "[animation]\nname = w\nsequence = " + std::string(61, '1') + "\n"),
                   SettingsRead::Damaged },
        TextCase { "control bytes in a sequence", headerAnd(kSizes + "[animation]\nname = w\nsequence = 1\x1b[2J\n"),
                   SettingsRead::Damaged },
        TextCase { "players fields", headerAnd(kSizes + "[quick animate]\nsequence = 1-3\n[full animate]\nleft = 1\nstop =\n"),
                   SettingsRead::Ok },
        TextCase { "escape in a players field", headerAnd(kSizes + "[full animate]\nup = \x1b[31m\n"),
                   SettingsRead::Damaged },
        TextCase { "colour cycles", headerAnd(kSizes + "[cycle]\nrange = 16-31@2.5:pingpong\n[cycle]\non = no\nrange = 1-2@1\n"),
                   SettingsRead::Ok },
        TextCase { "cycle without range", headerAnd(kSizes + "[cycle]\non = yes\n"), SettingsRead::Damaged },
        TextCase { "cycle range backwards", headerAnd(kSizes + "[cycle]\nrange = 31-16@2\n"), SettingsRead::Damaged },
        TextCase { "cycle past the palette", headerAnd(kSizes + "[cycle]\nrange = 16-256@2\n"), SettingsRead::Damaged },
        TextCase { "cycle on neither yes nor no", headerAnd(kSizes + "[cycle]\nrange = 1-2@1\non = maybe\n"),
                   SettingsRead::Damaged },
        TextCase { "nul byte", headerAnd(kSizes) + std::string(1, '\0'), SettingsRead::Damaged },
        TextCase { "huge", headerAnd(kSizes + std::string(SheetSettings::kMaxFileSize, '#')), SettingsRead::Damaged }),
    [](const testing::TestParamInfo<TextCase>& param) { return test::namePart(param.param.what); });

TEST(SheetSettingsTest, SeventeenAnimationsAreTooMany)
{
    SheetSettings settings { 8, 8, 20, {} };
    // Fills the list exactly to the limit with distinct names and sequences: a0 plays "1", a1
    // plays "2" and so on. This must still be read back.
    for (int i = 0; i < SheetSettings::kMaxAnimations; ++i)
        settings.animations.push_back({ "a" + std::to_string(i), std::to_string(i + 1), 100 });
    SheetSettings back;
    ASSERT_EQ(parseSheetSettings(formatSheetSettings(settings), back), SettingsRead::Ok);
    EXPECT_EQ(back.animations.size(), static_cast<std::size_t>(SheetSettings::kMaxAnimations));
    // As well formed as the others, so that only the number of animations can cause the refusal.
    settings.animations.push_back({ "more", "1", 100 });
    EXPECT_EQ(parseSheetSettings(formatSheetSettings(settings), back), SettingsRead::Damaged);
}

TEST(SheetSettingsFileTest, MissingFileIsMissing)
{
    test::TempFolder folder;
    SheetSettings out;
    EXPECT_EQ(readSheetSettings("HERO.PCX", out), SettingsRead::Missing);
    // An empty sheet name gives the same answer as a sheet without settings, not Damaged.
    EXPECT_EQ(readSheetSettings("", out), SettingsRead::Missing);
}

TEST(SheetSettingsFileTest, WrittenFileIsReadBackWhateverTheCaseTyped)
{
    test::TempFolder folder;
    // The content is no picture; the file just has to exist, so that the typed name can be matched
    // to the one on disk.
    writeText("HERO.PCX", "sheet");
    const SheetSettings settings { 24, 24, 10, { { "walk", "1-4", 100 } } };
    // Three spellings are in play: the settings are written as hero.pcx, stored under the sheet's
    // real name HERO.PCX, and read as Hero.Pcx.
    ASSERT_TRUE(writeSheetSettings("hero.pcx", settings));
    EXPECT_TRUE(std::filesystem::exists("HERO.PCX.bitpaint"));
    SheetSettings back;
    ASSERT_EQ(readSheetSettings("Hero.Pcx", back), SettingsRead::Ok);
    EXPECT_EQ(back, settings);
}

TEST(SheetSettingsFileTest, HugeAndUnreadableFilesAreDamaged)
{
    test::TempFolder folder;
    SheetSettings out;
    // Four megabytes of comment after valid settings: the size must lead to the refusal, not the
    // content.
    writeText("BIG.PCX.bitpaint", headerAnd(kSizes) + std::string(4 << 20, '#'));
    EXPECT_EQ(readSheetSettings("BIG.PCX", out), SettingsRead::Damaged);
    // A directory under the settings name exists but cannot be read as a file, which must count as
    // Damaged and not as Missing.
    std::filesystem::create_directory("DIR.PCX.bitpaint");
    EXPECT_EQ(readSheetSettings("DIR.PCX", out), SettingsRead::Damaged);
}

TEST(SheetSettingsFileTest, FailedWriteKeepsTheOldFile)
{
    test::TempFolder folder;
    ASSERT_TRUE(writeSheetSettings("A.PCX", SheetSettings { 16, 16, 4, {} }));
    const std::string before = readText("A.PCX.bitpaint");
    // A disk that takes only a few bytes, in a child so that the limit stays there.
    const pid_t pid = ::fork();
    // The child leaves through _exit, which runs no destructors and flushes no streams. The folder
    // object and the buffered test output that fork copied therefore stay the parent's business.
    // Its exit status is 0 when the write reported failure.
    if (pid == 0) {
        // By default SIGXFSZ ends the process. Ignored, it lets the write call fail with an error,
        // which writeSheetSettings can then report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit, in bytes. The [bitpaint] line and the version line together are
        // already longer than 16 bytes, so no complete settings file fits.
        rlimit size { 16, 16 };
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::_exit(writeSheetSettings("A.PCX", SheetSettings { 32, 32, 2, { { "walk", "1-2", 100 } } }) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal has no exit status to read, so this comes before WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write said it succeeded";
    EXPECT_EQ(readText("A.PCX.bitpaint"), before);
    // The one entry is A.PCX.bitpaint itself; the sheet A.PCX was never created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1)
        << "no temporary file left";
}

}  // namespace
}  // namespace bp::files
