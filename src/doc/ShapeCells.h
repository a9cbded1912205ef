#pragma once

#include <vector>

#include "doc/LineCells.h"

namespace bp::doc {

// The cells of the rectangle with corners `a` and `b` (in any order), row
// by row: its outline one cell thick, or every cell of it when `filled`.
std::vector<Cell> rectangleCells(Cell a, Cell b, bool filled);

// The cells of the ellipse that fits the rectangle with corners `a` and `b`
// exactly (it meets each of its four sides), row by row: its outline one
// cell thick, or every cell of it when `filled`. It is the same mirrored
// left to right and top to bottom; a box one cell wide or high is all
// filled.
std::vector<Cell> ellipseCells(Cell a, Cell b, bool filled);

}  // namespace bp::doc
