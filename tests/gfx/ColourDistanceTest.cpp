/*
 * Checks the conversion of 8-bit RGB to Lab and the search for the palette entry closest to a Lab
 * colour. Both tests feed labOf's result onward, to labDistance or to NearestColour, so an error
 * in the conversion can fail either one.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "gfx/ColourDistance.h"

namespace bp::gfx {
namespace {

TEST(ColourDistanceTest, LabOfKnownColours)
{
    struct Case {
        std::array<uint8_t, 3> rgb;
        Lab lab;  // published CIELAB (D65) values of these sRGB colours
    };
    const Case cases[] = {
        { { 0, 0, 0 }, { 0, 0, 0 } },
        { { 255, 255, 255 }, { 100, 0, 0 } },
        { { 255, 0, 0 }, { 53.24, 80.09, 67.20 } },
        { { 0, 0, 255 }, { 32.30, 79.19, -107.86 } },
        { { 128, 128, 128 }, { 53.59, 0, 0 } },
    };
    for (const Case& c : cases) {
        const Lab lab = labOf(c.rgb[0], c.rgb[1], c.rgb[2]);
        EXPECT_NEAR(lab.l, c.lab.l, 0.02);
        EXPECT_NEAR(lab.a, c.lab.a, 0.02);
        EXPECT_NEAR(lab.b, c.lab.b, 0.02);
    }
    // The distance is the squared one, with no root taken: black to white differs by 100 in l
    // alone, giving 10000.
    EXPECT_NEAR(labDistance(labOf(0, 0, 0), labOf(255, 255, 255)), 100.0 * 100.0, 0.01);
}

TEST(ColourDistanceTest, NearestPrefersEntriesAfterZero)
{
    std::array<uint8_t, kPaletteBytes> palette {};
    // Entries not set below stay at 63 in all three components, so they tie as white.
    palette.fill(63);
    auto set = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
        palette[3 * i] = r;
        palette[3 * i + 1] = g;
        palette[3 * i + 2] = b;
    };
    set(0, 0, 0, 0);
    set(9, 0, 0, 0);
    set(12, 40, 0, 0);
    set(30, 40, 0, 0);
    const NearestColour finder(palette.data());
    // Black is held by 0 and 9: the entry after 0 wins a tie.
    EXPECT_EQ(finder.nearest(labOf(0, 0, 0)), 9);
    // The first of two equal entries.
    EXPECT_EQ(finder.nearest(labOf(170, 10, 0)), 12);
    // Near-white matches all the untouched entries equally, and 1 is the lowest of them.
    EXPECT_EQ(finder.nearest(labOf(250, 250, 250)), 1);
    set(9, 0, 0, 4);
    // Entry 9 is now slightly blue, leaving 0 as the one exact black: entry 0 loses ties but can
    // still win outright.
    const NearestColour blackOnlyAtZero(palette.data());
    EXPECT_EQ(blackOnlyAtZero.nearest(labOf(0, 0, 0)), 0);
}

}  // namespace
}  // namespace bp::gfx
