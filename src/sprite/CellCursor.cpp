/*
 * Draws a hollow marker as two horizontal and two vertical lines on the region's edges, in the
 * region's own colour and surface, leaving the inside untouched.
 */
#include "sprite/CellCursor.h"

#include "gfx/Primitives.h"

namespace bp::sprite {

CellCursor::CellCursor(const ui::Rect& rect, int16_t colour, gfx::Surface surface)
    : Region(rect, colour, false, surface)
{
}

void CellCursor::show()
{
    const auto c = static_cast<uint16_t>(getColour());
    gfx::drawHLine(x1(), y1(), x2(), c, getSurface());
    gfx::drawHLine(x1(), y2(), x2(), c, getSurface());
    gfx::drawVLine(x1(), y1(), y2(), c, getSurface());
    gfx::drawVLine(x2(), y1(), y2(), c, getSurface());
}

}  // namespace bp::sprite
