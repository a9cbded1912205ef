#pragma once

#include <cstdint>

#include "doc/BitmapOperations.h"

namespace bp::doc {

// Fills, in the frame, the area of cells that have the colour of cell (k, j)
// and reach it through their edges (not their corners), with `colour`.
// Nothing changes when the area has that colour already or (k, j) lies
// outside. Returns the number of cells that changed.
int floodFill(FrameBlock frame, int16_t k, int16_t j, uint8_t colour);

}  // namespace bp::doc
