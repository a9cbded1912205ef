#pragma once

#include <cstdint>

namespace bp::doc {

// Fills, in a width x height block of palette indexes (row after row), the
// area of cells that have the colour of cell (k, j) and reach it through
// their edges (not their corners), with `colour`. Nothing changes when the
// area has that colour already or (k, j) lies outside. Returns the number of
// cells that changed.
int floodFill(uint8_t* pixels, int16_t width, int16_t height, int16_t k, int16_t j, uint8_t colour);

}  // namespace bp::doc
