#include "sprite/CellCursor.h"

#include "gfx/Primitives.h"

namespace bp::sprite {

CellCursor::CellCursor(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour, gfx::Surface surface)
    : Region(x1, y1, x2, y2, colour, 0, surface)
{
}

void CellCursor::show()
{
    const auto c = static_cast<uint16_t>(m_colour);
    gfx::drawHLine(m_x1, m_y1, m_x2, c, m_surface);
    gfx::drawHLine(m_x1, m_y2, m_x2, c, m_surface);
    gfx::drawVLine(m_x1, m_y1, m_y2, c, m_surface);
    gfx::drawVLine(m_x2, m_y1, m_y2, c, m_surface);
}

}  // namespace bp::sprite
