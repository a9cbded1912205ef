// The colour table: six bits per component, bounds, and the colours the
// 256-colour mode starts with.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <tuple>

#include "platform/ColourTable.h"
#include "platform/headless/HeadlessMachine.h"

namespace bp::platform {
namespace {

std::tuple<int, int, int> entry(const ColourTable& table, int i)
{
    const auto& e = table.entries();
    auto at = static_cast<std::size_t>(i) * 3;
    return { e[at], e[at + 1], e[at + 2] };
}

TEST(ColourTable, KeepsSixBitsAndIgnoresEntriesOffTheTable)
{
    ColourTable table;
    table.set(5, 0xFF, 0x40, 0x3F);
    EXPECT_EQ(entry(table, 5), std::make_tuple(0x3F, 0x00, 0x3F));
    table.set(256, 1, 2, 3);
    table.set(-1, 1, 2, 3);
    const std::array<uint8_t, 6> two { 1, 2, 3, 4, 5, 6 };
    table.load(two.data(), 255, 2);  // the second entry would be past the end
    EXPECT_EQ(entry(table, 255), std::make_tuple(1, 2, 3));
    EXPECT_EQ(entry(table, 0), std::make_tuple(0, 0, 0));
}

TEST(ColourTable, StandardColoursShowTheInterfaceColours)
{
    ColourTable table;
    table.loadStandardColours();
    // The interface draws with these text colours.
    const struct { int index; std::tuple<int, int, int> rgb; } expected[] = {
        { 0, { 0, 0, 0 } },     { 1, { 0, 0, 42 } },   { 2, { 0, 42, 0 } },    { 4, { 42, 0, 0 } },
        { 7, { 42, 42, 42 } },  { 8, { 21, 21, 21 } }, { 15, { 63, 63, 63 } }, { 16, { 0, 0, 0 } },
        { 31, { 63, 63, 63 } }, { 255, { 0, 0, 0 } },
    };
    for (const auto& e : expected)
        EXPECT_EQ(entry(table, e.index), e.rgb) << "entry " << e.index;
    for (int i = 17; i < 32; ++i)
        EXPECT_GT(std::get<0>(entry(table, i)), std::get<0>(entry(table, i - 1))) << "grey ramp at " << i;
    std::set<std::tuple<int, int, int>> hues;
    for (int i = 32; i < 248; ++i)
        hues.insert(entry(table, i));
    EXPECT_GE(hues.size(), 200U) << "the hue rings should be nearly all different colours";
}

// Switching to the 256-colour mode gives visible colours before the program
// loads its own, as a display adapter does; a message shown before any
// palette file is read is therefore readable.
TEST(ColourTable, GraphicsModeStartsWithStandardColours)
{
    HeadlessMachine machine;
    machine.setVideoMode(Machine::kGraphicsMode);
    ColourTable standard;
    standard.loadStandardColours();
    EXPECT_EQ(machine.colours(), standard.entries());
}

}  // namespace
}  // namespace bp::platform
