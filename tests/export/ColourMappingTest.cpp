// The importer's colours: a palette of the pictures' own colours, exact and
// nearest entries of a given palette, and what does not fit.
#include <gtest/gtest.h>

#include <vector>

#include "export/ColourMapping.h"

namespace bp::exporter {
namespace {

// A 1-pixel-high picture of the given RGBA pixels.
Picture row(const std::vector<std::array<uint8_t, 4>>& pixels)
{
    Picture picture;
    picture.width = static_cast<int>(pixels.size());
    picture.height = 1;
    for (const auto& pixel : pixels)
        picture.rgba.insert(picture.rgba.end(), pixel.begin(), pixel.end());
    return picture;
}

void setEntry(SheetPalette& palette, std::size_t i, uint8_t red, uint8_t green, uint8_t blue)
{
    palette[3 * i] = sixBit(red);
    palette[3 * i + 1] = sixBit(green);
    palette[3 * i + 2] = sixBit(blue);
}

TEST(ColourMappingTest, EightBitComponentsRoundToTheLevelTheyWereWidenedFrom)
{
    for (int six = 0; six < 64; ++six)
        EXPECT_EQ(sixBit(static_cast<uint8_t>((six * 255 + 31) / 63)), six);
    EXPECT_EQ(sixBit(0), 0);
    EXPECT_EQ(sixBit(2), 0);
    EXPECT_EQ(sixBit(3), 1);
    EXPECT_EQ(sixBit(128), 32);
    EXPECT_EQ(sixBit(255), 63);
}

TEST(ColourMappingTest, OwnColoursFollowColourZeroInTheOrderTheyAppear)
{
    const Picture first = row({ { 10, 20, 30, 255 }, { 0, 0, 0, 0 }, { 200, 0, 0, 255 }, { 10, 20, 30, 255 } });
    const Picture second = row({ { 99, 99, 99, 0 }, { 0, 0, 0, 255 }, { 200, 0, 0, 128 }, { 0, 255, 0, 255 } });
    const MappedSprites mapped = mapColours({ first, second }, std::nullopt, false, OwnColours::WholePalette);
    ASSERT_EQ(mapped.problem, MappingProblem::None);
    // Fully transparent pixels, whatever their colour, are colour 0; partly
    // transparent ones are their colour; opaque black is a colour of its own.
    EXPECT_EQ(mapped.sprites[0], (std::vector<uint8_t> { 1, 0, 2, 1 }));
    EXPECT_EQ(mapped.sprites[1], (std::vector<uint8_t> { 0, 3, 2, 4 }));
    const std::vector<uint8_t> head(mapped.palette.begin(), mapped.palette.begin() + 15);
    EXPECT_EQ(head, (std::vector<uint8_t> { 0, 0, 0, 2, 5, 7, 49, 0, 0, 0, 0, 0, 0, 63, 0 }));
}

TEST(ColourMappingTest, TwoHundredAndFiftySixColoursFitOnlyWithoutTransparentPixels)
{
    std::vector<std::array<uint8_t, 4>> pixels;
    for (int i = 0; i < 256; ++i)
        pixels.push_back({ static_cast<uint8_t>(i), 7, 7, 255 });
    MappedSprites mapped = mapColours({ row(pixels) }, std::nullopt, false, OwnColours::WholePalette);
    ASSERT_EQ(mapped.problem, MappingProblem::None);
    EXPECT_EQ(mapped.sprites[0][0], 0) << "all 256 entries, from colour 0";
    EXPECT_EQ(mapped.sprites[0][255], 255);

    pixels.push_back({ 0, 0, 0, 0 });
    mapped = mapColours({ row(pixels) }, std::nullopt, false, OwnColours::WholePalette);
    EXPECT_EQ(mapped.problem, MappingProblem::TooManyColours);
    EXPECT_EQ(mapped.colours, 257u);
    EXPECT_TRUE(mapped.sprites.empty());
}

TEST(ColourMappingTest, IndexedPicturesKeepTheirIndexesOnlyUnderOneColourMap)
{
    Picture a = row({ { 1, 2, 3, 255 }, { 4, 5, 6, 255 } });
    a.colourMap = { { 0, 0, 0, 255 }, { 4, 5, 6, 255 }, { 1, 2, 3, 255 } };
    a.indexes = { 2, 1 };
    Picture b = a;
    b.indexes = { 1, 1 };
    MappedSprites mapped = mapColours({ a, b }, std::nullopt, false, OwnColours::WholePalette);
    EXPECT_EQ(mapped.sprites[0], (std::vector<uint8_t> { 2, 1 }));
    EXPECT_EQ(mapped.sprites[1], (std::vector<uint8_t> { 1, 1 }));
    EXPECT_EQ(mapped.palette[6], sixBit(1));
    // Another map for the second: the colours decide, in their own order.
    b.colourMap[0] = { 9, 9, 9, 255 };
    mapped = mapColours({ a, b }, std::nullopt, false, OwnColours::WholePalette);
    EXPECT_EQ(mapped.sprites[0], (std::vector<uint8_t> { 1, 2 }));
}

TEST(ColourMappingTest, AGivenPaletteTakesEachColourAtItsEntryAndNamesTheFirstItLacks)
{
    SheetPalette palette {};
    for (std::size_t i = 0; i < 256; ++i)
        setEntry(palette, i, 255, 255, 255);
    setEntry(palette, 7, 200, 0, 0);
    setEntry(palette, 9, 199, 1, 1);  // the same at 64 levels: the first of them is taken
    // Black is entry 0 and 4: opaque black goes to 4, as colour 0 shows clear.
    setEntry(palette, 0, 0, 0, 0);
    setEntry(palette, 4, 0, 0, 0);
    const Picture picture = row({ { 200, 0, 0, 255 }, { 0, 0, 0, 255 }, { 50, 50, 50, 0 }, { 198, 2, 1, 255 } });
    MappedSprites mapped = mapColours({ picture }, palette, false, OwnColours::WholePalette);
    ASSERT_EQ(mapped.problem, MappingProblem::None);
    EXPECT_EQ(mapped.sprites[0], (std::vector<uint8_t> { 7, 4, 0, 7 }));
    EXPECT_EQ(mapped.palette, palette) << "the palette is kept as it is";

    // Only entry 0 holds black: there it goes.
    setEntry(palette, 4, 1, 100, 1);
    setEntry(palette, 0, 0, 0, 0);
    mapped = mapColours({ picture }, palette, false, OwnColours::WholePalette);
    EXPECT_EQ(mapped.sprites[0][1], 0);

    const Picture lacking = row({ { 200, 0, 0, 255 }, { 1, 2, 3, 0 }, { 0, 0, 250, 255 }, { 0, 0, 250, 255 } });
    mapped = mapColours({ picture, lacking }, palette, false, OwnColours::WholePalette);
    ASSERT_EQ(mapped.problem, MappingProblem::NotInPalette);
    EXPECT_EQ(mapped.picture, 1u);
    EXPECT_EQ(mapped.x, 2);
    EXPECT_EQ(mapped.y, 0);
    EXPECT_EQ(mapped.colour, (std::array<uint8_t, 3> { 0, 0, 250 }));
}

TEST(ColourMappingTest, NearestIsNearestInCielabNotInRgb)
{
    struct Case {
        std::array<uint8_t, 3> colour;
        std::array<uint8_t, 3> rgbNearer;  // nearer by plain RGB distance
        std::array<uint8_t, 3> labNearer;  // nearer in CIELAB (worked out apart from this code)
    };
    const Case cases[] = {
        // RGB distances 71 and 167; CIELAB differences 65 and 34.
        { { 0, 32, 198 }, { 8, 97, 170 }, { 142, 105, 247 } },
    };
    for (const Case& c : cases) {
        SheetPalette palette {};
        for (std::size_t i = 0; i < 256; ++i)
            setEntry(palette, i, 255, 255, 255);
        setEntry(palette, 3, c.rgbNearer[0], c.rgbNearer[1], c.rgbNearer[2]);
        setEntry(palette, 200, c.labNearer[0], c.labNearer[1], c.labNearer[2]);
        EXPECT_EQ(nearestEntry(palette, c.colour[0], c.colour[1], c.colour[2]), 200);
    }
    // A colour the palette holds is its own nearest, also between the 64
    // levels; colour 0 only when it alone is nearest.
    SheetPalette palette {};
    setEntry(palette, 0, 255, 0, 0);
    setEntry(palette, 1, 0, 0, 0);
    setEntry(palette, 2, 130, 130, 130);
    EXPECT_EQ(nearestEntry(palette, 128, 129, 131), 2);
    EXPECT_EQ(nearestEntry(palette, 10, 10, 10), 1);
    EXPECT_EQ(nearestEntry(palette, 250, 10, 10), 0);
    setEntry(palette, 5, 255, 0, 0);
    EXPECT_EQ(nearestEntry(palette, 250, 10, 10), 5);
}

TEST(ColourMappingTest, TransparentPixelsUnderAKeptMapAreColourZeroAndIndexZeroMovesAside)
{
    // Index 0 black and shown, 1 red, 2 the transparent entry.
    auto picture = [](std::vector<uint8_t> indexes, int transparent) {
        const std::vector<std::array<uint8_t, 4>> map { { 0, 0, 0, 255 }, { 200, 0, 0, 255 }, { 9, 9, 9, 255 }, { 0, 0, 200, 255 } };
        Picture p;
        p.width = static_cast<int>(indexes.size());
        p.height = 1;
        p.colourMap = map;
        if (transparent >= 0)
            p.colourMap[static_cast<std::size_t>(transparent)][3] = 0;
        for (uint8_t i : indexes) {
            auto colour = p.colourMap[i];
            p.rgba.insert(p.rgba.end(), colour.begin(), colour.end());
        }
        p.indexes = std::move(indexes);
        return p;
    };
    struct Case {
        const char* name;
        std::vector<Picture> pictures;
        std::vector<std::vector<uint8_t>> sprites;
        std::size_t moved;                // the entry that holds black after
        std::array<uint8_t, 3> zero;      // and entry 0's colour
    };
    const Case cases[] = {
        { "transparent entry 2", { picture({ 0, 1, 2, 2 }, 2) }, { { 2, 1, 0, 0 } }, 2, { sixBit(9), sixBit(9), sixBit(9) } },
        // The first frame's transparent entry shows in the second: the
        // second frame's takes black.
        { "entry 2 shown elsewhere",
          { picture({ 0, 2, 2, 1 }, 2), picture({ 2, 0, 3, 3 }, 3) },
          { { 3, 0, 0, 1 }, { 2, 3, 0, 0 } },
          3,
          { 0, 0, sixBit(200) } },
        // Every transparent entry shows somewhere: the first index that
        // shows nowhere (past the map, black) takes black.
        { "every transparent entry shown",
          { picture({ 0, 2, 2, 1 }, 2), picture({ 2, 0, 3, 3 }, 3), picture({ 3, 3, 1, 1 }, -1) },
          { { 4, 0, 0, 1 }, { 2, 4, 0, 0 }, { 3, 3, 1, 1 } },
          4,
          { 0, 0, 0 } },
        { "nothing transparent", { picture({ 0, 1, 2, 3 }, -1) }, { { 0, 1, 2, 3 } }, 0, { 0, 0, 0 } },
        { "index 0 not shown", { picture({ 3, 1, 2, 2 }, 2) }, { { 3, 1, 0, 0 } }, 0, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MappedSprites mapped = mapColours(c.pictures, std::nullopt, false, OwnColours::AfterInterface);
        ASSERT_EQ(mapped.problem, MappingProblem::None);
        EXPECT_EQ(mapped.sprites, c.sprites);
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(mapped.palette[3 * c.moved + k], 0);
            EXPECT_EQ(mapped.palette[k], c.zero[k]);
        }
        EXPECT_EQ(mapped.palette[3 * 1], sixBit(200)) << "red stays at 1";
    }
}

TEST(ColourMappingTest, AColourInEitherEightBitFormOfAnEntryIsThatEntry)
{
    SheetPalette palette {};
    for (std::size_t i = 0; i < 256; ++i)
        for (std::size_t k = 0; k < 3; ++k)
            palette[3 * i + k] = 63;
    // 48 and 47 of 63: 192 is 48 times 4 though it rounds to 47.
    palette[3 * 10] = 48;
    palette[3 * 11] = 47;
    palette[3 * 10 + 1] = palette[3 * 11 + 1] = 20;
    palette[3 * 10 + 2] = palette[3 * 11 + 2] = 0;
    struct Case {
        std::array<uint8_t, 4> colour;
        uint8_t entry;
    };
    const Case cases[] = {
        { { 192, 80, 0, 255 }, 10 },  // 48, 20, 0 times 4
        { { 194, 81, 0, 255 }, 10 },  // widened
        { { 192, 81, 0, 255 }, 10 },  // one of each
        { { 188, 80, 0, 255 }, 11 },  // 47 times 4
        { { 190, 81, 0, 255 }, 11 },  // widened
        { { 191, 81, 0, 255 }, 11 },  // neither: rounded, to 47
    };
    for (const bool nearest : { false, true }) {
        for (const Case& c : cases) {
            const MappedSprites mapped = mapColours({ row({ c.colour }) }, palette, nearest, OwnColours::AfterInterface);
            ASSERT_EQ(mapped.problem, MappingProblem::None);
            EXPECT_EQ(mapped.sprites[0][0], c.entry) << int { c.colour[0] } << " " << int { c.colour[1] } << " nearest " << nearest;
        }
    }
    // Without 47, 192 is still 48's; 188 is no entry.
    palette[3 * 11] = 30;
    EXPECT_EQ(mapColours({ row({ { 192, 80, 0, 255 } }) }, palette, false, OwnColours::AfterInterface).sprites[0][0], 10);
    EXPECT_EQ(mapColours({ row({ { 188, 80, 0, 255 } }) }, palette, false, OwnColours::AfterInterface).problem,
              MappingProblem::NotInPalette);
}

}  // namespace
}  // namespace bp::exporter
