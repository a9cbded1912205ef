// Flood fill on its own: pictures drawn as text, filled from one cell, and
// the picture expected after ('.' is colour 0, '#' 1, 'o' 2, '+' 3).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "doc/FloodFill.h"
#include "support/CaseNames.h"

namespace bp::doc {
namespace {

// A character's place in this string is its colour, and it is used both to read pictures and to
// print them. Pictures may use only these four characters, as any other has no colour to map to.
constexpr std::string_view kColours = ".#o+";

// The pixels go row by row without gaps, so (x, y) is at y * width + x.
struct Picture {
    int16_t width { 0 };
    int16_t height { 0 };
    std::vector<uint8_t> pixels {};
};

Picture fromRows(const std::vector<std::string>& rows)
{
    // The width is taken from the first row, so there must be at least one row, and all rows must
    // be equally long.
    Picture p { static_cast<int16_t>(rows.front().size()), static_cast<int16_t>(rows.size()), {} };
    for (const std::string& row : rows)
        for (char c : row)
            p.pixels.push_back(static_cast<uint8_t>(kColours.find(c)));
    return p;
}

std::string asText(const Picture& p)
{
    std::string text;
    for (int16_t y = 0; y < p.height; ++y) {
        for (int16_t x = 0; x < p.width; ++x)
            text += kColours[p.pixels[static_cast<std::size_t>(y * p.width + x)]];
        // The line breaks make a failed comparison print both pictures in their shape.
        text += '\n';
    }
    return text;
}

// k is the column and j the row of the starting cell, counted from 0 at the top left. The start
// (0, 1) of the winding corridor is the first cell of its second row.
struct FillCase {
    const char* name;
    std::vector<std::string> before;
    int16_t k;
    int16_t j;
    uint8_t colour;
    std::vector<std::string> after;
};

class FloodFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FloodFillTest, FillsTheAreaOfTheCellsColourThroughItsEdges)
{
    const FillCase& c = GetParam();
    Picture picture = fromRows(c.before);
    const Picture expected = fromRows(c.after);
    // The fill writes in place, so an untouched copy is needed to count the changes.
    const Picture before = picture;
    const int changed = floodFill(FrameBlock { picture.pixels.data(), picture.width, picture.height }, c.k, c.j, c.colour);
    EXPECT_EQ(asText(picture), asText(expected));
    int differ = 0;
    // Counts the cells that really differ, to hold the returned number to them: 12 for the blank 4
    // x 3 sprite, and 0 when the area already has the colour.
    for (std::size_t p = 0; p < before.pixels.size(); ++p)
        differ += before.pixels[p] != picture.pixels[p];
    EXPECT_EQ(changed, differ);
}

// Cells join only through their edges. From (0, 0) the diagonal line fills a single cell, since
// its next cell touches only at a corner. Filling with the walls' own colour must not run on into
// them or past them either. A start at column 2 of a two-wide sprite is outside, and gives 0 with
// nothing written.
const FillCase kCases[] = {
    { "AllOfABlankSprite", { "....", "....", "...." }, 2, 1, 1, { "####", "####", "####" } },
    { "InsideARingLeavesTheOutside",
      { "......", ".####.", ".#..#.", ".#..#.", ".####.", "......" }, 2, 2, 2,
      { "......", ".####.", ".#oo#.", ".#oo#.", ".####.", "......" } },
    { "OutsideARingGoesRoundItAndLeavesTheHole",
      { "......", ".####.", ".#..#.", ".#..#.", ".####.", "......" }, 0, 0, 3,
      { "++++++", "+####+", "+#..#+", "+#..#+", "+####+", "++++++" } },
    { "TheRingItself", { "......", ".####.", ".#..#.", ".####." }, 1, 1, 2,
      { "......", ".oooo.", ".o..o.", ".oooo." } },
    { "ADiagonalGapDoesNotLeak",
      { "...#....", "....#...", ".....#..", "......#." }, 0, 3, 2,
      { "ooo#....", "oooo#...", "ooooo#..", "oooooo#." } },
    { "ADiagonalLineIsFilledOneCellAtATime", { "#...", ".#..", "..#.", "...#" }, 0, 0, 2,
      { "o...", ".#..", "..#.", "...#" } },
    { "ACornerTouchBetweenAreasIsNoPassage", { "##..", "##..", "..##", "..##" }, 3, 0, 1,
      { "####", "####", "..##", "..##" } },
    { "AWindingCorridorReachedToItsEnd",
      { "#######", ".....#.", "####.#.", "#....#.", "#.#####", "#......" }, 0, 1, 2,
      { "#######", "ooooo#.", "####o#.", "#oooo#.", "#o#####", "#oooooo" } },
    { "UnderAndOverhangsOfARowFilledFromBelow",
      { "..#..#..", ".##..##.", "........", "#.####.#" }, 3, 0, 3,
      { "++#++#++", "+##++##+", "++++++++", "#+####+#" } },
    { "TheColourAlreadyThereChangesNothing", { "#..#", "#..#" }, 1, 0, 0, { "#..#", "#..#" } },
    { "OneCell", { "." }, 0, 0, 1, { "#" } },
    { "AnOtherColourIsAWall", { ".o.", "+.#", "..." }, 1, 1, 1, { ".o.", "+##", "###" } },
    { "OutsideTheSpriteChangesNothing", { "..", ".." }, 2, 0, 1, { "..", ".." } },
};

INSTANTIATE_TEST_SUITE_P(Pictures, FloodFillTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FillCase>& c) { return std::string(c.param.name); });

// The largest sprite drawn as a maze of one-cell corridors, the worst case
// for the seeds kept: every cell of the corridor is filled.
TEST(FloodFillLargest, ASerpentineCorridorOfTheLargestSpriteIsFilledWhole)
{
    constexpr int16_t kSize = 64;
    std::vector<uint8_t> pixels(kSize * kSize, 0);
    // Counted while drawing: 32 open rows of 64 and one gap in each of the 32 wall rows make 2080
    // cells.
    int corridor = 0;
    for (int16_t y = 0; y < kSize; ++y)
        for (int16_t x = 0; x < kSize; ++x) {
            // Walls on every odd row but one gap, at alternating ends.
            const bool wall = y % 2 == 1 && x != (y % 4 == 1 ? kSize - 1 : 0);
            // Walls are 1 and the corridor is 0. The fill uses 2, so it cannot be mistaken for
            // either.
            pixels[static_cast<std::size_t>(y * kSize + x)] = wall ? 1 : 0;
            corridor += wall ? 0 : 1;
        }
    // Starting at the top left, the fill must go along each open row to reach the gap into the
    // next, as the gaps lie at opposite ends.
    EXPECT_EQ(floodFill(FrameBlock { pixels.data(), kSize, kSize }, 0, 0, 2), corridor);
    // The count alone could be right by chance, so this also checks that no corridor cell was left
    // at 0.
    for (uint8_t p : pixels)
        ASSERT_NE(p, 0);
}

}  // namespace
}  // namespace bp::doc
