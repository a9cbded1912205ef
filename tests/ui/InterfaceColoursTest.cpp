// The palette entries the interface is drawn with: its own colours under a
// palette that holds them at 0 to 15, the nearest entries under any other.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "gfx/ColourDistance.h"
#include "gfx/Primitives.h"
#include "gfx/Surface.h"
#include "platform/ColourTable.h"
#include "ui/InterfaceColours.h"

namespace bp::ui {
namespace {

using Palette = std::array<uint8_t, gfx::kPaletteBytes>;

void setEntry(Palette& palette, std::size_t i, const std::array<uint8_t, 3>& rgb)
{
    for (std::size_t k = 0; k < 3; ++k)
        palette[3 * i + k] = rgb[k];
}

// The interface's colours at 0 to 15, and something else everywhere after.
Palette interfacePalette()
{
    Palette palette {};
    for (std::size_t i = 0; i < 256; ++i)
        setEntry(palette, i, { static_cast<uint8_t>(i % 64), static_cast<uint8_t>(i * 7 % 64), static_cast<uint8_t>(i / 4) });
    for (std::size_t i = 0; i < kInterfaceRgb.size(); ++i)
        setEntry(palette, i, kInterfaceRgb[i]);
    return palette;
}

// GIMP's Web palette: 216 colours of the levels 255, 204 ... 0, red slowest;
// the rest black.
Palette webPalette()
{
    Palette palette {};
    const uint8_t levels[6] = { 255, 204, 153, 102, 51, 0 };
    for (std::size_t i = 0; i < 216; ++i)
        setEntry(palette, i, { static_cast<uint8_t>(levels[i / 36] * 63 / 255), static_cast<uint8_t>(levels[i / 6 % 6] * 63 / 255),
                               static_cast<uint8_t>(levels[i % 6] * 63 / 255) });
    return palette;
}

gfx::Lab labOfEntry(const Palette& palette, std::size_t i)
{
    using platform::ColourTable;
    return gfx::labOf(ColourTable::eightBit(palette[3 * i]), ColourTable::eightBit(palette[3 * i + 1]),
                      ColourTable::eightBit(palette[3 * i + 2]));
}

std::vector<uint8_t> patternedSurface()
{
    std::vector<uint8_t> surface(gfx::kSurfaceBytes);
    for (std::size_t p = 0; p < surface.size(); ++p)
        surface[p] = static_cast<uint8_t>(p * 13 + p / 320);
    return surface;
}

TEST(InterfaceColoursTest, APaletteHoldingTheInterfacesColoursKeepsEveryEntryAndThePlainInversion)
{
    InterfaceColours colours;
    EXPECT_FALSE(colours.choose(interfacePalette().data())) << "nothing changes from the start";
    EXPECT_TRUE(colours.plain());
    for (int16_t c = -1; c < 300; ++c)
        EXPECT_EQ(colours.shown(c), static_cast<uint16_t>(c));
    // The highlight is invertRect itself, pixel for pixel.
    std::vector<uint8_t> highlighted = patternedSurface();
    std::vector<uint8_t> inverted = highlighted;
    colours.highlight(3, 20, 133, 31, highlighted.data());
    gfx::invertRect(3, 20, 133, 31, inverted.data());
    EXPECT_EQ(highlighted, inverted);
}

TEST(InterfaceColoursTest, UnderAnotherPaletteEachColourTakesTheNearestEntry)
{
    const Palette web = webPalette();
    InterfaceColours colours;
    EXPECT_TRUE(colours.choose(web.data()));
    EXPECT_FALSE(colours.plain());
    // Worked out from the levels: grey 170 is nearest to 153 (entry 86), the
    // text's blue 170 to 153 (entry 212), white to entry 0, black to 215.
    EXPECT_EQ(colours.shown(7), 86);
    EXPECT_EQ(colours.shown(1), 212);
    EXPECT_EQ(colours.shown(15), 0);
    EXPECT_EQ(colours.shown(0), 215);
    const gfx::NearestColour finder(web.data());
    for (std::size_t i = 0; i < kInterfaceRgb.size(); ++i) {
        const std::array<uint8_t, 3>& rgb = kInterfaceRgb[i];
        using platform::ColourTable;
        const gfx::Lab wanted
            = gfx::labOf(ColourTable::eightBit(rgb[0]), ColourTable::eightBit(rgb[1]), ColourTable::eightBit(rgb[2]));
        const auto entry = colours.shown(static_cast<int16_t>(i));
        EXPECT_EQ(gfx::labDistance(labOfEntry(web, entry), wanted), gfx::labDistance(labOfEntry(web, finder.nearest(wanted)), wanted))
            << i;
    }
    EXPECT_EQ(colours.shown(100), 100) << "entries beyond the interface's stay";
    EXPECT_FALSE(colours.choose(web.data())) << "the same palette again changes nothing";
    EXPECT_TRUE(colours.choose(interfacePalette().data()));
    EXPECT_TRUE(colours.plain());
}

TEST(InterfaceColoursTest, TheHighlightTurnsTheFaceIntoTheNearestToTheHighlightColourAndBack)
{
    const Palette web = webPalette();
    InterfaceColours colours;
    colours.choose(web.data());
    std::vector<uint8_t> surface = patternedSurface();
    const std::vector<uint8_t> before = surface;
    gfx::fillRect(10, 10, 20, 12, colours.shown(7), surface.data());
    const std::vector<uint8_t> face = surface;
    colours.highlight(0, 0, 319, 199, surface.data());
    // (30, 36, 43) in six bits is nearest to 102 153 204 of the Web levels.
    EXPECT_EQ(surface[10 * 320 + 10], 3 * 36 + 2 * 6 + 1);
    colours.highlight(0, 0, 319, 199, surface.data());
    EXPECT_EQ(surface, face) << "twice is no change";
    EXPECT_NE(surface, before);
}

TEST(InterfaceColoursTest, NoColourSharesTheFacesEntry)
{
    // Blue, green and black, as a palette of three colours leaves it.
    Palette few {};
    setEntry(few, 0, { 1, 2, 63 });
    setEntry(few, 1, { 0, 32, 0 });
    InterfaceColours colours;
    colours.choose(few.data());
    const uint16_t face = colours.shown(7);
    for (int16_t c = 0; c < 16; ++c) {
        if (c != 7) {
            EXPECT_NE(colours.shown(c), face) << c;
        }
    }
}

}  // namespace
}  // namespace bp::ui
