// The mirror images of cells about a sprite's centre lines, written out by
// hand for even and odd sides, each cell once, and the order M steps through.
#include <gtest/gtest.h>

#include <vector>

#include "doc/CellText.h"
#include "doc/MirrorCells.h"

namespace bp::doc {
namespace {

using test::asText;

// An image lies at width - 1 - column or height - 1 - row. Results are compared as text, so both
// the order of the cells and a cell given twice would show.
TEST(MirrorCells, EachCellThenItsImagesOnce)
{
    struct Case {
        Mirror mirror;
        int16_t width;
        int16_t height;
        std::vector<Cell> cells;
        const char* mirrored;
    };
    // With width 24, column 1 goes to 24 - 1 - 1 = 22; with height 16, row 2 goes to 13. Columns
    // 11 and 12 are each other's images, so giving both yields two cells, not four.
    const Case cases[] = {
        { Mirror::Off, 24, 24, { { 1, 2 }, { 5, 0 } }, "(1,2)(5,0)" },
        { Mirror::LeftRight, 24, 24, { { 1, 2 } }, "(1,2)(22,2)" },
        { Mirror::LeftRight, 24, 24, { { 11, 0 }, { 12, 0 } }, "(11,0)(12,0)" },
        { Mirror::TopBottom, 24, 16, { { 1, 2 } }, "(1,2)(1,13)" },
        { Mirror::Both, 24, 16, { { 1, 2 } }, "(1,2)(22,2)(1,13)(22,13)" },
        // On an odd side the middle column (row) is its own mirror.
        { Mirror::LeftRight, 15, 13, { { 7, 3 }, { 6, 3 } }, "(7,3)(6,3)(8,3)" },
        { Mirror::TopBottom, 15, 13, { { 2, 6 }, { 2, 5 } }, "(2,6)(2,5)(2,7)" },
        { Mirror::Both, 15, 13, { { 7, 6 } }, "(7,6)" },
        { Mirror::Both, 15, 13, { { 7, 0 } }, "(7,0)(7,12)" },
        { Mirror::Both, 2, 2, { { 0, 0 } }, "(0,0)(1,0)(0,1)(1,1)" },
        { Mirror::Both, 2, 3, { { 1, 1 } }, "(1,1)(0,1)" },
        { Mirror::LeftRight, 4, 4, {}, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(asText(c.cells));
        EXPECT_EQ(asText(mirroredCells(c.cells, c.mirror, c.width, c.height)), c.mirrored);
    }
}

// One cell at a time, the order is fixed: the cell itself, its left-right image, its top-bottom
// image, then the one across both.
TEST(MirrorCells, ACellsImagesEachOnce)
{
    // Copying from begin() to end() makes the number of images part of each check.
    const auto asVector = [](const MirrorImages& images) { return std::vector<Cell>(images.begin(), images.end()); };
    EXPECT_EQ(asText(asVector(mirrorImages(Cell { 3, 1 }, Mirror::Off, 8, 8))), "(3,1)");
    EXPECT_EQ(asText(asVector(mirrorImages(Cell { 3, 1 }, Mirror::LeftRight, 8, 8))), "(3,1)(4,1)");
    EXPECT_EQ(asText(asVector(mirrorImages(Cell { 3, 1 }, Mirror::TopBottom, 8, 8))), "(3,1)(3,6)");
    EXPECT_EQ(asText(asVector(mirrorImages(Cell { 3, 1 }, Mirror::Both, 8, 8))), "(3,1)(4,1)(3,6)(4,6)");
    // Column 3 of 7 is its own image (7 - 1 - 3 = 3), so four images fall to two.
    EXPECT_EQ(asText(asVector(mirrorImages(Cell { 3, 1 }, Mirror::Both, 7, 8))), "(3,1)(3,6)");
    EXPECT_EQ(asText(asVector(mirrorImages(Cell { 3, 3 }, Mirror::Both, 7, 7))), "(3,3)");
}

TEST(MirrorCells, MStepsOffLeftRightTopBottomBothAndOffAgain)
{
    EXPECT_EQ(nextMirror(Mirror::Off), Mirror::LeftRight);
    EXPECT_EQ(nextMirror(Mirror::LeftRight), Mirror::TopBottom);
    EXPECT_EQ(nextMirror(Mirror::TopBottom), Mirror::Both);
    // The last mode must wrap to Off, closing the cycle.
    EXPECT_EQ(nextMirror(Mirror::Both), Mirror::Off);
}

}  // namespace
}  // namespace bp::doc
