/*
 * Walks from one cell to the other in whole numbers, one error term deciding which way each step
 * goes.
 */
#include "doc/LineCells.h"

#include <algorithm>
#include <cstdlib>

namespace bp::doc {

std::vector<Cell> lineCells(Cell from, Cell to)
{
    // Bresenham's integer line, for every octant.
    int x = from.k;
    int y = from.j;
    const int dx = std::abs(to.k - x);
    const int dy = -std::abs(to.j - y);
    const int sx = x < to.k ? 1 : -1;
    const int sy = y < to.j ? 1 : -1;
    int error = dx + dy;
    std::vector<Cell> cells;
    cells.reserve(static_cast<std::size_t>(std::max(dx, -dy) + 1));
    for (;;) {
        cells.push_back(Cell { static_cast<int16_t>(x), static_cast<int16_t>(y) });
        if (x == to.k && y == to.j)
            return cells;
        // Both tests use the error from before either step, so one pass can move diagonally. From
        // (0,0) to (2,1) the error starts at 1 and the cells are (0,0), (1,1), (2,1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

}  // namespace bp::doc
