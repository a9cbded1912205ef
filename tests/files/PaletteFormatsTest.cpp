// The palette files of other tools: recognised by their text, read to the
// palette's 64 levels by rounding, written for Save Palette by the name's
// ending, and anything else left to the program's own reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/PaletteFormats.h"

namespace bp::files {
namespace {

// An expected colour in the palette's own units, 0 to 63 for each part. The members stand in the
// order red, green, blue, as the three bytes at 3 * i do in a read palette.
struct Entry {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

TEST(PaletteFormatsTest, EachFormatIsRecognisedByItsTextAndRoundsToSixtyFourLevels)
{
    struct Case {
        const char* name;
        std::string text;
        PaletteFormat format;
        std::vector<Entry> entries;  // in six bits
    };
    // The numbers are picked to tell rounding from dropping the low bits: 3 of 255 becomes 1 (3 *
    // 63 / 255 is 0.74), where 3 / 4 would give 0, while 2 becomes 0 (0.49) and 128 becomes 32
    // (31.6). The leading 80 of 80102030 is the alpha and leaves no trace in the result.
    const Case cases[] = {
        { "GIMP", "GIMP Palette\nName: Dawn\nColumns: 4\n#\n  0   0   0\tBlack\n255 128  2 Orange one\n# late\n 10 20 30\n",
          PaletteFormat::Gimp, { { 0, 0, 0 }, { 63, 32, 0 }, { 2, 5, 7 } } },
        { "GIMP with CR LF and a byte order mark", "\xEF\xBB\xBFGIMP Palette\r\nName: x\r\n1 2 3\r\n", PaletteFormat::Gimp,
          { { 0, 0, 1 } } },
        { "JASC", "JASC-PAL\n0100\n3\n255 255 255\n4 4 4\n128 0 64\n", PaletteFormat::Jasc,
          { { 63, 63, 63 }, { 1, 1, 1 }, { 32, 0, 16 } } },
        { "JASC with CR LF and a blank end", "JASC-PAL\r\n0100\r\n1\r\n3 2 1\r\n\r\n", PaletteFormat::Jasc, { { 1, 0, 0 } } },
        { "Paint.NET", "; paint.net Palette File\n; Colors: 2\nFFFF0000\n80102030\n", PaletteFormat::PaintNet,
          { { 63, 0, 0 }, { 4, 8, 12 } } },
        { "hex", "ff0000\n00ff00\n0000FF\n808080", PaletteFormat::Hex,
          { { 63, 0, 0 }, { 0, 63, 0 }, { 0, 0, 63 }, { 32, 32, 32 } } },
        { "hex with # and blank lines", "#102030\n\n#ffffff\n", PaletteFormat::Hex, { { 4, 8, 12 }, { 63, 63, 63 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PaletteText> read = parsePaletteText(c.text);
        // The fatal form of the check leaves the test here, so an empty optional is not
        // dereferenced below.
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->format, c.format);
        ASSERT_EQ(read->entries, static_cast<int16_t>(c.entries.size()));
        // The whole palette is compared, not just the entries read: slots past the last colour
        // must be black, so a short palette leaves nothing undefined behind it.
        for (std::size_t i = 0; i < 256; ++i) {
            const Entry expected = i < c.entries.size() ? c.entries[i] : Entry { 0, 0, 0 };
            ASSERT_EQ(read->palette[3 * i], expected.red) << i;
            ASSERT_EQ(read->palette[3 * i + 1], expected.green) << i;
            ASSERT_EQ(read->palette[3 * i + 2], expected.blue) << i;
        }
    }
}

TEST(PaletteFormatsTest, TextsThatDoNotBeginAsAPaletteAreLeftToTheProgramsOwnReading)
{
    // Builds a palette in the program's own form: the byte 0x0C, then 768 bytes that are multiples
    // of 4 from 0 to 252, 769 bytes in total.
    std::string ownPalette(1, '\x0C');
    for (int i = 0; i < 768; ++i)
        ownPalette += static_cast<char>((i % 64) * 4);
    // Near misses as well as plain strangers: a comment line alone is not enough for Paint.NET,
    // six digits after a comment fit neither hex form, and "GIMP Palettes" shows that the first
    // line must match as a whole.
    const std::string cases[] = {
        "",
        ownPalette,
        std::string(768, ' '),
        "; only a comment\n",
        "; a comment\nff0000\n",  // hex lines take no comments
        "ff0000\x01\n",           // a first line that is not text
        "The quick brown fox\n",
        "GIMP Palettes\n1 2 3\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        const PaletteTextRead read = readPaletteText(text);
        EXPECT_FALSE(read.palette.has_value());
        // Neither a palette nor a problem is the third outcome of a read, the one that leaves the
        // bytes to the program's own reading. The message after << is evaluated only when the
        // check fails, so the empty problem is not dereferenced on success.
        EXPECT_FALSE(read.problem.has_value()) << read.problem->reason;
        EXPECT_FALSE(beginsAsTextPalette(text));
    }
}

// A text that begins as a palette of another tool is that palette whole, or
// refused with the line at fault: never read as the program's own bytes.
TEST(PaletteFormatsTest, TextsThatBeginAsAPaletteButAreNotOneAreRefusedByTheirLine)
{
    using Fault = PaletteTextProblem::Fault;
    // Lines count from 1, and 0 goes with NoColours, where no single line is to blame. The reason
    // is compared as a beginning, so a row may give just the first words of a longer message.
    struct Case {
        std::string text;
        Fault fault;
        std::size_t line;
        const char* reason;
    };
    std::string binary = "GIMP Palette\n";
    for (int i = 0; i < 2000; ++i)
        binary += static_cast<char>(i * 37 % 256);
    std::string longHex;
    for (int i = 0; i < 49999; ++i)
        longHex += "a0b0c0\n";
    longHex += "a0b0c\n";
    const Case cases[] = {
        { "GIMP Palette\n", Fault::NoColours, 0, "holds no colours" },
        { "GIMP Palette\nName: none\nColumns: 4\n# nothing\n", Fault::NoColours, 0, "holds no colours" },
        { "GIMP Palette\r\n\r\n", Fault::NoColours, 0, "holds no colours" },
        { "JASC-PAL\n0100\n0\n", Fault::NoColours, 0, "holds no colours" },
        { "; paint.net Palette File\n; Colors: 0\n", Fault::NoColours, 0, "holds no colours" },
        { binary, Fault::Line, 2, "is not text" },
        { "GIMP Palette\n1 2\n", Fault::Line, 2, "is not a colour: three numbers of 0 to 255, then a name" },
        { "GIMP Palette\nName: x\n1 2 300\n", Fault::Line, 3, "is not a colour" },
        { "GIMP Palette\n1 2 3\n-1 2 3\n", Fault::Line, 3, "is not a colour" },
        { "GIMP Palette\n1 2 3 fine\nblack\n", Fault::Line, 3, "is not a colour" },
        { "JASC-PAL\n0200\n1\n1 2 3\n", Fault::Line, 2, "is not the version 0100" },
        { "JASC-PAL\n0100\nmany\n1 2 3\n", Fault::Line, 3, "is not a count of colours" },
        { "JASC-PAL\n0100\n", Fault::Line, 3, "is not a count of colours" },
        { "JASC-PAL\n0100\n5\n1 2 3\n4 5 6\n7 8 9\n", Fault::Line, 7,
          "is missing: the count says 5 colours, the file holds 3" },
        { "JASC-PAL\n0100\n1\n1 2 3 4\n", Fault::Line, 4, "is not a colour: three numbers of 0 to 255" },
        { "JASC-PAL\n0100\n1\n256 2 3\n", Fault::Line, 4, "is not a colour" },
        { "JASC-PAL\n0100\n1\n1 2 3\nmore\n", Fault::Line, 5, "is past the 1 colours the count says" },
        { "ff0000\n00ff0\n", Fault::Line, 2, "is not a colour in hex, RRGGBB" },
        { "ff0000\nzz0000\n", Fault::Line, 2, "is not a colour in hex, RRGGBB" },
        { "#ff0000\n#00ff00; green\n", Fault::Line, 2, "is not a colour in hex, RRGGBB" },
        { longHex, Fault::Line, 50000, "is not a colour in hex, RRGGBB" },
        { "; paint.net Palette File\nFFFF0000\nFF00FF\n", Fault::Line, 3, "is not a colour in hex, AARRGGBB" },
        { "; palette\nFFFF0000\n\x7F\x45\x4C\x46\x02\x01\n", Fault::Line, 3, "is not text" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // Recognition is separate from acceptance: this stays true for texts that are then
        // refused, and it is what sets these cases apart from those of the test before.
        EXPECT_TRUE(beginsAsTextPalette(c.text));
        const PaletteTextRead read = readPaletteText(c.text);
        EXPECT_FALSE(read.palette.has_value());
        ASSERT_TRUE(read.problem.has_value());
        EXPECT_EQ(read.problem->fault, c.fault);
        EXPECT_EQ(read.problem->line, c.line);
        EXPECT_TRUE(read.problem->reason.starts_with(c.reason)) << read.problem->reason;
    }
    // The line number is put in front for a fault in a line only; a palette without colours gets
    // its bare reason.
    EXPECT_EQ(problemText({ Fault::Line, 12, "is not text" }), "line 12 is not text");
    EXPECT_EQ(problemText({ Fault::NoColours, 0, "holds no colours" }), "holds no colours");
}

// Large palettes are read whole, whatever their size, their first 256 entries
// taken and all of them counted.
TEST(PaletteFormatsTest, OnlyTheFirst256EntriesAreTakenAndAllAreCounted)
{
    struct Case {
        const char* name;
        std::string text;
        // Colours in the text, including those past the 256 that are taken.
        std::size_t held;
    };
    std::string gimp = "GIMP Palette\nName: many\n";
    std::string hex;
    std::string paintNet = "; paint.net Palette File\n";
    // Red repeats after 256 entries, so entry i must hold the red i. If later entries overwrote
    // earlier ones, the 300-entry case would show it: its last 256 entries start at red 44, not 0.
    for (int i = 0; i < 100000; ++i) {
        gimp += std::to_string(i % 256) + " 0 0\tred " + std::to_string(i) + "\n";
        // The longest line is the Paint.NET one: eight digits, a line end and the closing zero
        // make 10 bytes. The remainder by 256 keeps the red at two digits.
        char line[12];
        std::snprintf(line, sizeof line, "%02x0000\n", i % 256);
        hex += line;
        std::snprintf(line, sizeof line, "FF%02X0000\n", i % 256);
        paintNet += line;
    }
    // The last case replaces the two heading lines of the big GIMP text by a name of 5,242,880
    // characters and keeps its colour lines, so a long line and a long file are tried together.
    const Case cases[] = {
        { "300 entries", [] {
              std::string text = "GIMP Palette\n";
              for (int i = 0; i < 300; ++i)
                  text += std::to_string(i % 256) + " 0 0\n";
              return text;
          }(),
          300 },
        { "GIMP of 100,000", gimp, 100000 },
        { "hex of 100,000", hex, 100000 },
        { "Paint.NET of 100,000", paintNet, 100000 },
        { "a name of 5 MB", "GIMP Palette\nName: " + std::string(5 << 20, 'n') + "\n" + gimp.substr(std::string("GIMP Palette\nName: many\n").size()), 100000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PaletteText> read = parsePaletteText(c.text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->entries, 256);
        EXPECT_EQ(read->held, c.held);
        for (std::size_t i = 0; i < 256; ++i)
            ASSERT_EQ(read->palette[3 * i], sixBit(static_cast<uint8_t>(i))) << i;
    }
}

// The palettes GIMP ships (Debian's gimp-data) read whole; Named_Colors has
// more than a palette holds.
TEST(PaletteFormatsTest, GimpsOwnPalettesRead)
{
    const std::filesystem::path folder = "/usr/share/gimp/2.0/palettes";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "GIMP's palettes (gimp-data) are not installed";
    // Counted so that the test cannot pass on a folder in which no palette was found; see the
    // lower limit after the loop.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".gpl")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const PaletteTextRead read = readPaletteText(text);
        ASSERT_TRUE(read.palette.has_value()) << problemText(*read.problem);
        EXPECT_EQ(read.palette->format, PaletteFormat::Gimp);
        // The two counts agree up to 256 and part beyond it: Web holds 216 and gives 216 entries,
        // Named_Colors holds 448 and gives 256.
        EXPECT_EQ(static_cast<std::size_t>(read.palette->entries), std::min<std::size_t>(read.palette->held, 256));
        ++files;
        const std::string name = entry.path().stem().string();
        if (name == "Named_Colors") {
            EXPECT_EQ(read.palette->held, 448U);
        } else if (name == "Web") {
            EXPECT_EQ(read.palette->held, 216U);
        } else if (name == "Tango") {
            EXPECT_EQ(read.palette->held, 27U);
        }
    }
    EXPECT_GE(files, 40U);
}

TEST(PaletteFormatsTest, WrittenPalettesReadBackAsTheyWere)
{
    // Values stay within 0 to 63, the range a palette byte can have. The first three are 0, 7 and
    // 14, which the checks on the written text below rely on.
    std::array<uint8_t, 768> palette {};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<uint8_t>((i * 7 + i / 3) % 64);
    const std::string gimp = gimpPaletteText(palette.data(), "Mine");
    EXPECT_TRUE(gimp.starts_with("GIMP Palette\nName: Mine\n")) << gimp.substr(0, 40);
    const std::string hex = hexPaletteText(palette.data());
    // Six digits and a line end for each of the 256 colours, 1792 bytes, with no heading.
    EXPECT_EQ(hex.size(), 256U * 7);
    for (const std::string& text : { gimp, hex }) {
        const std::optional<PaletteText> read = parsePaletteText(text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->entries, 256);
        // Equality holds because widening and rounding back undo each other: 7 is written as 28,
        // and 28 * 63 / 255 is 6.9, which rounds to 7 again.
        EXPECT_EQ(read->palette, palette);
    }
    // Eight bits as the colour table widens them: (0, 7, 14) is 00 1c 39.
    EXPECT_EQ(hex.substr(0, 7), "001c39\n");
    // The same colour in decimal, padded to three places. The line ends on both sides make the
    // search match a whole line.
    EXPECT_NE(gimp.find("\n  0  28  57\tIndex 0\n"), std::string::npos) << gimp.substr(0, 80);
}

// The ending counts from the last dot and in either case: "gpl" has no dot and "x.gpl.bak" ends in
// .bak, so both fall back to the program's format. So does .pal, although a JASC palette is
// recognised when read.
TEST(PaletteFormatsTest, TheNamesEndingChoosesTheFormatSaved)
{
    EXPECT_EQ(paletteFormatForName("warm.gpl"), PaletteFormat::Gimp);
    EXPECT_EQ(paletteFormatForName("WARM.GPL"), PaletteFormat::Gimp);
    EXPECT_EQ(paletteFormatForName("lospec.hex"), PaletteFormat::Hex);
    EXPECT_EQ(paletteFormatForName("DEFAULT.PAL"), PaletteFormat::Program);
    EXPECT_EQ(paletteFormatForName("warm.pal"), PaletteFormat::Program);
    EXPECT_EQ(paletteFormatForName("gpl"), PaletteFormat::Program);
    EXPECT_EQ(paletteFormatForName("x.gpl.bak"), PaletteFormat::Program);
}

}  // namespace
}  // namespace bp::files
