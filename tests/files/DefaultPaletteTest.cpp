// The generated DEFAULT.PAL: a palette file whose first 16 entries are the
// text-mode colours the interface draws with, then a grey ramp and ramps of
// hues from dark to light.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "support/TestSupport.h"

namespace {

struct Rgb {
    int red;
    int green;
    int blue;
    int brightness() const { return 3 * red + 6 * green + blue; }
};

std::vector<Rgb> defaultPalette()
{
    std::ifstream in(bp::test::runFolder() / "DEFAULT.PAL", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.size(), 769U);
    EXPECT_EQ(bytes.empty() ? 0 : bytes[0], 0x0C);
    std::vector<Rgb> colours;
    for (std::size_t i = 1; i + 2 < bytes.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(bytes[i + k] % 4, 0) << "file units are colour-table units times 4";
        colours.push_back({ bytes[i] / 4, bytes[i + 1] / 4, bytes[i + 2] / 4 });
    }
    return colours;
}

TEST(DefaultPalette, InterfaceColoursAndRamps)
{
    const auto colours = defaultPalette();
    ASSERT_EQ(colours.size(), 256U);
    struct Entry {
        int index;
        Rgb colour;
    };
    const Entry interface[] = {
        { 0, { 0, 0, 0 } },    { 1, { 0, 0, 42 } },   { 2, { 0, 42, 0 } },    { 4, { 42, 0, 0 } },
        { 7, { 42, 42, 42 } }, { 8, { 21, 21, 21 } }, { 15, { 63, 63, 63 } },
    };
    for (const auto& e : interface) {
        const Rgb& c = colours[static_cast<std::size_t>(e.index)];
        EXPECT_TRUE(c.red == e.colour.red && c.green == e.colour.green && c.blue == e.colour.blue) << e.index;
    }
    // Greys from black to white, then each ramp of 16 from dark to light.
    EXPECT_EQ(colours[16].brightness(), 0);
    EXPECT_EQ(colours[31].brightness(), 630);
    for (std::size_t ramp = 16; ramp < 256; ramp += 16) {
        for (std::size_t i = ramp + 1; i < ramp + 16; ++i)
            EXPECT_GT(colours[i].brightness(), colours[i - 1].brightness()) << i;
    }
    for (std::size_t i = 16; i < 32; ++i)
        EXPECT_TRUE(colours[i].red == colours[i].green && colours[i].green == colours[i].blue) << i;
}

}  // namespace
