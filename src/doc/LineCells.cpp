/*
 * Collects the cells that forEachLineCell visits into a list.
 */
#include "doc/LineCells.h"

#include <algorithm>
#include <cstdlib>

namespace bp::doc {

std::vector<Cell> lineCells(Cell from, Cell to)
{
    std::vector<Cell> cells;
    // From (0, 0) to (5, 2) this is 6.
    cells.reserve(static_cast<std::size_t>(std::max(std::abs(to.k - from.k), std::abs(to.j - from.j)) + 1));
    forEachLineCell(from, to, [&cells](Cell cell) { cells.push_back(cell); });
    return cells;
}

}  // namespace bp::doc
