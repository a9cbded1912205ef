/*
 * Draws a one-pixel box straight onto its surface, leaving out the base class's own show.
 */
#include "sprite/CellCursor.h"

#include "gfx/Primitives.h"
#include "ui/InterfaceColours.h"

namespace bp::sprite {

CellCursor::CellCursor(const ui::Rect& rect, int16_t colour, gfx::Surface surface)
    : Region(rect, colour, false, surface)
{
}

void CellCursor::show() { drawIn(ui::shown(getColour())); }

// Takes `c` as it is, whereas show first turns the interface colour into its entry.
void CellCursor::drawIn(uint16_t c)
{
    gfx::drawHLine(x1(), y1(), x2(), c, getSurface());
    gfx::drawHLine(x1(), y2(), x2(), c, getSurface());
    gfx::drawVLine(x1(), y1(), y2(), c, getSurface());
    gfx::drawVLine(x2(), y1(), y2(), c, getSurface());
}

}  // namespace bp::sprite
