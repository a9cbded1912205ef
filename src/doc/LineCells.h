#pragma once

#include <cstdint>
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

}  // namespace bp::doc
