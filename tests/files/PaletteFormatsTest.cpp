// The palette files of other tools: recognised by their text, read to the
// palette's 64 levels by rounding, written for Save Palette by the name's
// ending, and anything else left to the program's own reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/PaletteFormats.h"

namespace bp::files {
namespace {

// Checks the text side of palette reading and writing. Literal texts go through parsePaletteText,
// and the format, entry count and six-bit colours that come back are compared with tables written
// by hand. Near misses must give no result, so that the caller can try its own binary reading.
// Palettes written as GIMP or hex text are parsed again, which ties writer and reader together,
// and the last test covers the choice of format from a file name. An Entry holds one expected
// colour, already in six bits.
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
    // Eight bits become six by rounding v * 63 / 255 to the nearest level: 128 gives 31.6, so 32,
    // and 3 gives 0.74, so 1, where dividing by four would give 0. The Paint.NET lines carry alpha
    // first, which is dropped: 80102030 is read as 10 20 30, giving 4, 8, 12.
    const Case cases[] = {
        { "GIMP", "GIMP Palette\nName: Dawn\nColumns: 4\n#\n  0   0   0\tBlack\n255 128  2 Orange one\n# late\n 10 20 30\n",
          PaletteFormat::Gimp, { { 0, 0, 0 }, { 63, 32, 0 }, { 2, 5, 7 } } },
        { "GIMP with CR LF and a byte order mark", "\xEF\xBB\xBFGIMP Palette\r\nName: x\r\n1 2 3\r\n", PaletteFormat::Gimp,
          { { 0, 0, 1 } } },
        { "GIMP without colours", "GIMP Palette\nName: none\n", PaletteFormat::Gimp, {} },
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
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->format, c.format);
        ASSERT_EQ(read->entries, static_cast<int16_t>(c.entries.size()));
        // The walk covers all 256 places, not just those read, because the places behind the last
        // entry must be black.
        for (std::size_t i = 0; i < 256; ++i) {
            const Entry expected = i < c.entries.size() ? c.entries[i] : Entry { 0, 0, 0 };
            ASSERT_EQ(read->palette[3 * i], expected.red) << i;
            ASSERT_EQ(read->palette[3 * i + 1], expected.green) << i;
            ASSERT_EQ(read->palette[3 * i + 2], expected.blue) << i;
        }
    }
}

TEST(PaletteFormatsTest, TextsThatAreNoneOfTheFormatsWholeAreLeftToTheProgramsOwnReading)
{
    // The program's own palette file is one 0x0C byte and 768 components times four; it must not
    // be taken for text.
    std::string ownPalette(1, '\x0C');
    for (int i = 0; i < 768; ++i)
        ownPalette += static_cast<char>((i % 64) * 4);
    // One bad line rejects the whole text: a parser that kept the good lines before it would
    // return a partial palette here.
    const std::string cases[] = {
        "",
        ownPalette,
        std::string(768, ' '),
        "GIMP Palette\n1 2\n",             // a colour of two parts
        "GIMP Palette\n1 2 300\n",         // past 255
        "GIMP Palette\n-1 2 3\n",
        "JASC-PAL\n0200\n1\n1 2 3\n",     // another version
        "JASC-PAL\n0100\n3\n1 2 3\n",     // fewer lines than it says
        "JASC-PAL\n0100\n1\n1 2 3 4\n",   // a fourth part
        "JASC-PAL\n0100\n1\n1 2 3\nmore\n",
        "ff0000\n00ff0\n",                 // five digits
        "ff0000\nzz0000\n",
        "; a comment\nff0000\n",           // hex lines do not take comments
        "; only a comment\n",
        "The quick brown fox\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        EXPECT_FALSE(parsePaletteText(text).has_value());
    }
}

TEST(PaletteFormatsTest, OnlyTheFirst256EntriesAreTaken)
{
    std::string text = "GIMP Palette\n";
    for (int i = 0; i < 300; ++i)
        text += std::to_string(i % 256) + " 0 0\n";
    const std::optional<PaletteText> read = parsePaletteText(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->entries, 256);
    EXPECT_EQ(read->palette[3 * 255], sixBit(255));
}

TEST(PaletteFormatsTest, WrittenPalettesReadBackAsTheyWere)
{
    std::array<uint8_t, 768> palette {};
    // The values stay below 64, as six-bit components must: the first four are 0, 7, 14 and 22.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<uint8_t>((i * 7 + i / 3) % 64);
    const std::string gimp = gimpPaletteText(palette.data(), "Mine");
    EXPECT_TRUE(gimp.starts_with("GIMP Palette\nName: Mine\n")) << gimp.substr(0, 40);
    const std::string hex = hexPaletteText(palette.data());
    // Each colour takes six digits and a line feed, the last one included, so 256 colours make
    // 1,792 characters.
    EXPECT_EQ(hex.size(), 256U * 7);
    for (const std::string& text : { gimp, hex }) {
        const std::optional<PaletteText> read = parsePaletteText(text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->entries, 256);
        // Widening and rounding back must cancel out: 14 is written as 57, and 57 * 63 / 255 is
        // 14.08, so 14 again.
        EXPECT_EQ(read->palette, palette);
    }
    // Eight bits as the colour table widens them: (0, 7, 14) is 00 1c 39.
    EXPECT_EQ(hex.substr(0, 7), "001c39\n");
    // GIMP numbers are padded to three columns, and the same first colour appears in decimal: 28
    // and 57 are 1c and 39.
    EXPECT_NE(gimp.find("\n  0  28  57\tIndex 0\n"), std::string::npos) << gimp.substr(0, 80);
}

TEST(PaletteFormatsTest, TheNamesEndingChoosesTheFormatSaved)
{
    EXPECT_EQ(paletteFormatForName("warm.gpl"), PaletteFormat::Gimp);
    EXPECT_EQ(paletteFormatForName("WARM.GPL"), PaletteFormat::Gimp);
    EXPECT_EQ(paletteFormatForName("lospec.hex"), PaletteFormat::Hex);
    EXPECT_EQ(paletteFormatForName("DEFAULT.PAL"), PaletteFormat::Program);
    EXPECT_EQ(paletteFormatForName("warm.pal"), PaletteFormat::Program);
    // Without a dot the name has no ending, and in the next case only the last ending counts.
    EXPECT_EQ(paletteFormatForName("gpl"), PaletteFormat::Program);
    EXPECT_EQ(paletteFormatForName("x.gpl.bak"), PaletteFormat::Program);
}

}  // namespace
}  // namespace bp::files
