// The cells of rectangles and ellipses: small ones drawn out as pictures,
// then every box up to 24 by 24 checked for the ellipse meeting all four
// sides, its mirror symmetry both ways, and its outline lying in the fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "doc/ShapeCells.h"

namespace bp::doc {
namespace {

// The cells as rows of '#' and '.' over the box from (0, 0) to `corner`.
std::string picture(const std::vector<Cell>& cells, Cell corner)
{
    // A cell outside the box, or one listed twice, leaves no trace in the text, so a picture alone
    // cannot reveal either.
    std::string text;
    for (int j = 0; j <= corner.j; ++j) {
        for (int k = 0; k <= corner.k; ++k) {
            const Cell c { static_cast<int16_t>(k), static_cast<int16_t>(j) };
            text += std::find(cells.begin(), cells.end(), c) != cells.end() ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}

// `corner` is the last cell inside the box, not its size: { 4, 2 } is 5 cells wide and 3 high.
// `cells` holds one line per row, each ending in a newline, the last one too.
struct PictureCase {
    const char* name;
    bool ellipse;
    bool filled;
    Cell corner;
    const char* cells;
};

TEST(ShapeCells, SmallShapesCellByCell)
{
    const PictureCase cases[] = {
        { "1x1 ellipse", true, false, { 0, 0 }, "#\n" },
        { "2x2 ellipse", true, false, { 1, 1 }, "##\n##\n" },
        { "thin ellipse", true, false, { 4, 0 }, "#####\n" },
        { "tall thin ellipse", true, true, { 1, 3 }, "##\n##\n##\n##\n" },
        { "3x3 ellipse", true, false, { 2, 2 }, ".#.\n#.#\n.#.\n" },
        { "5x5 ellipse", true, false, { 4, 4 }, ".###.\n#...#\n#...#\n#...#\n.###.\n" },
        { "6x4 ellipse", true, false, { 5, 3 }, ".####.\n#....#\n#....#\n.####.\n" },
        { "5x3 filled ellipse", true, true, { 4, 2 }, ".###.\n#####\n.###.\n" },
        { "rectangle", false, false, { 3, 2 }, "####\n#..#\n####\n" },
        { "filled rectangle", false, true, { 2, 1 }, "###\n###\n" },
        { "1x1 rectangle", false, false, { 0, 0 }, "#\n" },
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Cell> cells =
            c.ellipse ? ellipseCells(Cell {}, c.corner, c.filled) : rectangleCells(Cell {}, c.corner, c.filled);
        EXPECT_EQ(picture(cells, c.corner), c.cells);
        // The corners in either order give the same cells.
        const std::vector<Cell> swapped =
            c.ellipse ? ellipseCells(c.corner, Cell {}, c.filled) : rectangleCells(c.corner, Cell {}, c.filled);
        // This compares the lists themselves, so the cells must also come in the same order and
        // number, which is stricter than the picture.
        EXPECT_EQ(swapped, cells);
    }
}

TEST(ShapeCells, EllipsesFitTheirBoxAndAreSymmetric)
{
    for (int16_t w = 1; w <= 24; ++w) {
        for (int16_t h = 1; h <= 24; ++h) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            // Away from (0, 0) and with k and j unequal, so cells that ignore the start corner or
            // mix up the axes fall outside the expected sides.
            const Cell from { 3, 5 };
            // Both corners belong to the box, hence the - 1: width 1 gives to.k = 3, the same
            // column as from.k.
            const Cell to { static_cast<int16_t>(3 + w - 1), static_cast<int16_t>(5 + h - 1) };
            const std::vector<Cell> filled = ellipseCells(from, to, true);
            const std::vector<Cell> outline = ellipseCells(from, to, false);
            const auto has = [](const std::vector<Cell>& cells, int k, int j) {
                return std::find(cells.begin(), cells.end(), Cell { static_cast<int16_t>(k), static_cast<int16_t>(j) }) !=
                       cells.end();
            };
            // The largest box ends at k = 26 and j = 28, so the first cell in it replaces all four
            // values. An empty outline leaves them as they are and fails the side checks below.
            int left = 99, right = -1, top = 99, bottom = -1;
            for (const Cell& c : outline) {
                left = std::min<int>(left, c.k), right = std::max<int>(right, c.k);
                top = std::min<int>(top, c.j), bottom = std::max<int>(bottom, c.j);
                EXPECT_TRUE(has(filled, c.k, c.j));
                // The sum of the two sides less k is the mirrored column: in a box from 3 to 7,
                // column 4 pairs with 6, and the middle column 5 with itself.
                EXPECT_TRUE(has(outline, from.k + to.k - c.k, c.j)) << "left-right at " << c.k << "," << c.j;
                EXPECT_TRUE(has(outline, c.k, from.j + to.j - c.j)) << "top-bottom at " << c.k << "," << c.j;
            }
            EXPECT_EQ(left, from.k);
            EXPECT_EQ(right, to.k);
            EXPECT_EQ(top, from.j);
            EXPECT_EQ(bottom, to.j);
            for (const Cell& c : filled) {
                EXPECT_TRUE(has(filled, from.k + to.k - c.k, c.j));
                EXPECT_TRUE(has(filled, c.k, from.j + to.j - c.j));
            }
            // A filled ellipse covers each row in one span.
            for (int j = from.j; j <= to.j; ++j) {
                // No column is negative here, so -1 can mean none found yet. A row without cells
                // fails too: its count is 0, but last - first + 1 gives 1.
                int first = -1, last = -1, count = 0;
                for (int k = from.k; k <= to.k; ++k)
                    if (has(filled, k, j)) {
                        // `first` is set once and `last` moves with every hit. Cells at 3, 4 and 6
                        // count 3 but span 4, so a gap shows as a difference.
                        first = first < 0 ? k : first, last = k, ++count;
                    }
                EXPECT_EQ(count, last - first + 1) << "row " << j;
            }
        }
    }
}

}  // namespace
}  // namespace bp::doc
