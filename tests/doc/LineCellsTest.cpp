// The cells of straight lines: a few drawn out cell by cell, then lines in
// every octant and of every slope from one centre, each checked for its ends,
// its length, its gaps and how far it strays from the true line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "doc/CellText.h"
#include "doc/LineCells.h"

namespace bp::doc {
namespace {

using test::asText;

TEST(LineCells, ShortLinesCellByCell)
{
    struct Case {
        Cell from;
        Cell to;
        const char* cells;
    };
    const Case cases[] = {
        { { 3, 4 }, { 3, 4 }, "(3,4)" },
        { { 0, 0 }, { 3, 0 }, "(0,0)(1,0)(2,0)(3,0)" },
        { { 2, 3 }, { 2, 0 }, "(2,3)(2,2)(2,1)(2,0)" },
        { { 0, 0 }, { 3, 3 }, "(0,0)(1,1)(2,2)(3,3)" },
        { { 3, 0 }, { 0, 3 }, "(3,0)(2,1)(1,2)(0,3)" },
        { { 0, 0 }, { 5, 2 }, "(0,0)(1,0)(2,1)(3,1)(4,2)(5,2)" },
        { { 0, 0 }, { 1, 5 }, "(0,0)(0,1)(0,2)(1,3)(1,4)(1,5)" },
        { { 63, 63 }, { 0, 0 }, "" },  // checked below by its length only
    };
    for (const Case& c : cases) {
        const std::vector<Cell> cells = lineCells(c.from, c.to);
        if (std::string(c.cells).empty())
            EXPECT_EQ(cells.size(), 64U);
        else
            EXPECT_EQ(asText(cells), c.cells);
    }
}

// From the centre of the largest sprite to every cell of its border: all
// eight octants, and every slope a sprite can hold.
TEST(LineCells, EveryOctantEndsRightWithoutGapsOrStraying)
{
    const Cell centre { 31, 31 };
    std::vector<Cell> ends;
    for (int16_t t = 0; t < 64; ++t) {
        ends.push_back(Cell { t, 0 });
        ends.push_back(Cell { t, 63 });
        ends.push_back(Cell { 0, t });
        ends.push_back(Cell { 63, t });
    }
    for (const Cell& end : ends) {
        for (const bool outward : { true, false }) {
            const Cell from = outward ? centre : end;
            const Cell to = outward ? end : centre;
            SCOPED_TRACE(asText({ from, to }));
            const std::vector<Cell> cells = lineCells(from, to);
            const int dx = to.k - from.k;
            const int dy = to.j - from.j;
            ASSERT_EQ(cells.size(), static_cast<std::size_t>(std::max(std::abs(dx), std::abs(dy)) + 1));
            EXPECT_EQ(cells.front(), from);
            EXPECT_EQ(cells.back(), to);
            const bool alongX = std::abs(dx) >= std::abs(dy);
            for (std::size_t n = 1; n < cells.size(); ++n) {
                const int stepX = cells[n].k - cells[n - 1].k;
                const int stepY = cells[n].j - cells[n - 1].j;
                // One step along the longer axis each time, at most one
                // across: neighbours by an edge or a corner, never the same.
                EXPECT_EQ(std::abs(alongX ? stepX : stepY), 1);
                EXPECT_LE(std::abs(alongX ? stepY : stepX), 1);
            }
            for (const Cell& c : cells) {
                // Within half a cell of the true line, across the longer axis.
                const double along = alongX ? c.k - from.k : c.j - from.j;
                const double across = alongX ? c.j - from.j : c.k - from.k;
                const double slope = alongX ? (dx == 0 ? 0.0 : double(dy) / dx) : double(dx) / dy;
                EXPECT_LE(std::fabs(across - along * slope), 0.5 + 1e-9);
            }
        }
    }
}

}  // namespace
}  // namespace bp::doc
