#pragma once

#include <cstdint>

#include "gfx/Surface.h"
#include "ui/Region.h"

namespace bp::sprite {

// The hollow box that marks a grid's selected cell, drawn over the grid lines
// around the cell. It never becomes visible, so it can be drawn again at any
// time and moved without drawing.
class CellCursor : public ui::Region {
public:
    CellCursor(const ui::Rect& rect, int16_t colour, gfx::Surface surface);

    // The four sides of the rectangle, one pixel wide, in the colour (an
    // interface colour, drawn with its entry).
    void show() override;
    // The same in palette entry `entry`.
    void drawIn(uint16_t entry);
};

}  // namespace bp::sprite
