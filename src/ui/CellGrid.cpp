/*
 * Fits whole cells into a rectangle and draws the lines between them. The constructor settles the
 * cell size and shrinks the region to match; show and fillCell then reckon from the region's
 * corner, so neighbouring cells share a line.
 */
#include "ui/CellGrid.h"

#include "gfx/Primitives.h"
#include "ui/InterfaceColours.h"

namespace bp::ui {

CellGrid::CellGrid(int16_t columns, int16_t rows, const Rect& rect, int16_t colour, gfx::Surface surface)
    : Region(rect, colour, false, surface)
    , m_columns(columns > 0 ? columns : int16_t { 1 })
    , m_rows(rows > 0 ? rows : int16_t { 1 })
{
    // For 16 columns across x 0 to 100, cells are 6 wide and take 96; half the spare 4 goes on the
    // left, so the region runs from 2 to 98.
    auto spanX = static_cast<int16_t>(rect.x2 - rect.x1);
    auto spanY = static_cast<int16_t>(rect.y2 - rect.y1);
    m_cellWidth = static_cast<int16_t>(spanX / m_columns);
    m_cellHeight = static_cast<int16_t>(spanY / m_rows);
    auto left = static_cast<int16_t>(rect.x1 + (spanX - m_cellWidth * m_columns) / 2);
    auto top = static_cast<int16_t>(rect.y1 + (spanY - m_cellHeight * m_rows) / 2);
    moveTo(Rect { left, top, static_cast<int16_t>(left + m_cellWidth * m_columns),
                  static_cast<int16_t>(top + m_cellHeight * m_rows) });
}

void CellGrid::show()
{
    // Lines only, pointer untouched: callers draw the grid while the pointer
    // is out of the way, and the cells belong to the derived classes.
    for (int16_t i = 0; i <= m_columns; ++i)
        gfx::drawVLine(static_cast<int16_t>(x1() + i * m_cellWidth), y1(), y2(), shown(getColour()),
                       getSurface());
    for (int16_t j = 0; j <= m_rows; ++j)
        gfx::drawHLine(x1(), static_cast<int16_t>(y1() + j * m_cellHeight), x2(), shown(getColour()),
                       getSurface());
}

void CellGrid::fillCell(int16_t k, int16_t j, int16_t trim, uint16_t colour)
{
    // With cells 6 wide from x 2, cell 1 lies between the lines at 8 and 14: trim 1 fills 9 to 13,
    // trim 0 fills 9 to 14.
    gfx::fillRect(static_cast<int16_t>(x1() + k * m_cellWidth + 1), static_cast<int16_t>(y1() + j * m_cellHeight + 1),
                  static_cast<int16_t>(x1() + (k + 1) * m_cellWidth - trim),
                  static_cast<int16_t>(y1() + (j + 1) * m_cellHeight - trim), colour, getSurface());
}

}  // namespace bp::ui
