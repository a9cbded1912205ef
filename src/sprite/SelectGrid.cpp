#include "sprite/SelectGrid.h"

#include "input/Keyboard.h"

namespace bp::sprite {

SelectGrid::SelectGrid(int16_t columns, int16_t rows, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                       int16_t gridColour, int16_t cursorColour, gfx::Surface surface)
    : CellGrid(columns, rows, x1, y1, x2, y2, gridColour, surface)
    , m_cellCursor(std::make_unique<CellCursor>(m_x1, m_y1, static_cast<int16_t>(m_x1 + m_cellWidth),
                                                static_cast<int16_t>(m_y1 + m_cellHeight), cursorColour, surface))
{
}

void SelectGrid::show()
{
    CellGrid::show();
    m_cellCursor->show();
}

void SelectGrid::drawCellCursor() { m_cellCursor->show(); }

void SelectGrid::cursorRect(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) const
{
    m_cellCursor->getRect(x1, y1, x2, y2);
}

void SelectGrid::setCursorRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) { m_cellCursor->moveTo(x1, y1, x2, y2); }

void SelectGrid::eraseCellCursor(int16_t colour)
{
    const int16_t own = m_cellCursor->getColour();
    m_cellCursor->setColour(colour);
    m_cellCursor->show();
    m_cellCursor->setColour(own);
}

bool SelectGrid::step(int16_t dk, int16_t dj, int16_t& cx1, int16_t& cy1, int16_t& cx2, int16_t& cy2)
{
    const int16_t k = static_cast<int16_t>(m_col + dk);
    const int16_t j = static_cast<int16_t>(m_row + dj);
    if (k < 0 || k >= m_columns || j < 0 || j >= m_rows)
        return false;
    const auto dx = static_cast<int16_t>(dk * m_cellWidth);
    const auto dy = static_cast<int16_t>(dj * m_cellHeight);
    cx1 = static_cast<int16_t>(cx1 + dx);
    cx2 = static_cast<int16_t>(cx2 + dx);
    cy1 = static_cast<int16_t>(cy1 + dy);
    cy2 = static_cast<int16_t>(cy2 + dy);
    m_col = k;
    m_row = j;
    return true;
}

bool SelectGrid::walkTo(int16_t x, int16_t y, int16_t& cx1, int16_t& cy1, int16_t& cx2, int16_t& cy2)
{
    // The walk stops at the outer cells, so a pointer on the grid's outer line
    // (which, with the cursor shifted off the lines, lies outside every cell)
    // can never select a cell that does not exist.
    bool moved = false;
    while (y < cy1 && step(0, -1, cx1, cy1, cx2, cy2))
        moved = true;
    while (y > cy2 && step(0, 1, cx1, cy1, cx2, cy2))
        moved = true;
    while (x < cx1 && step(-1, 0, cx1, cy1, cx2, cy2))
        moved = true;
    while (x > cx2 && step(1, 0, cx1, cy1, cx2, cy2))
        moved = true;
    return moved;
}

ui::EventResult SelectGrid::handleEvent(const input::Event& event) { return followEvent(event, m_colour); }

ui::EventResult SelectGrid::followEvent(const input::Event& event, int16_t eraseColour)
{
    int16_t cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    cursorRect(cx1, cy1, cx2, cy2);

    if (event.isMouse()) {
        if (!contains(event.x(), event.y()))
            return ui::EventResult::ignored();
        if (!walkTo(event.x(), event.y(), cx1, cy1, cx2, cy2))
            return ui::EventResult::handled();
        eraseCellCursor(eraseColour);
        setCursorRect(cx1, cy1, cx2, cy2);
        drawCellCursor();
        return ui::EventResult::handled();
    }
    if (!event.isKey())
        return ui::EventResult::ignored();

    eraseCellCursor(eraseColour);
    switch (event.keyCode()) {
    case input::key::Left: step(-1, 0, cx1, cy1, cx2, cy2); break;
    case input::key::Right: step(1, 0, cx1, cy1, cx2, cy2); break;
    case input::key::Up: step(0, -1, cx1, cy1, cx2, cy2); break;
    case input::key::Down: step(0, 1, cx1, cy1, cx2, cy2); break;
    default: break;
    }
    setCursorRect(cx1, cy1, cx2, cy2);
    drawCellCursor();
    return ui::EventResult::handled();
}

void SelectGrid::selectCell(int16_t k, int16_t j)
{
    eraseCellCursor(m_colour);
    const auto left = static_cast<int16_t>(m_x1 + k * m_cellWidth);
    const auto top = static_cast<int16_t>(m_y1 + j * m_cellHeight);
    setCursorRect(left, top, static_cast<int16_t>(left + m_cellWidth), static_cast<int16_t>(top + m_cellHeight));
    drawCellCursor();
    m_col = k;
    m_row = j;
}

}  // namespace bp::sprite
