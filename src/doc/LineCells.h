#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace bp::doc {

// A cell of a sprite: column k, row j.
struct Cell {
    int16_t k { 0 };
    int16_t j { 0 };
    friend bool operator==(const Cell&, const Cell&) = default;
};

// The cells of the straight line from `from` to `to`, both included, in
// order: one cell for every step along the longer axis, each next to the one
// before it (by an edge or a corner), so the line has no gaps and no doubled
// cells; a line of one cell when the two are the same.
std::vector<Cell> lineCells(Cell from, Cell to);

// The same cells, each handed to `visit` in order, without a list.
template <typename Visit>
void forEachLineCell(Cell from, Cell to, Visit&& visit)
{
    // Bresenham's integer line, for every octant.
    int x = from.k;
    int y = from.j;
    const int dx = std::abs(to.k - x);
    const int dy = -std::abs(to.j - y);
    const int sx = x < to.k ? 1 : -1;
    const int sy = y < to.j ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        visit(Cell { static_cast<int16_t>(x), static_cast<int16_t>(y) });
        if (x == to.k && y == to.j)
            return;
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
