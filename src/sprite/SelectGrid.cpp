/*
 * Keeps a selection in two matching forms: the column and row held here, and the rectangle held by
 * the cell cursor. Events go through followEvent, where step or walkTo shifts a copy of that
 * rectangle and updates column and row along with it. The box is then erased, moved and drawn
 * again; the erasure hits the old place because the cursor keeps its old rectangle until
 * setCursorRect.
 */
#include "sprite/SelectGrid.h"

#include "platform/KeyCodes.h"
#include "ui/InterfaceColours.h"

namespace bp::sprite {

// The cursor starts on cell (0, 0), agreeing with the zero column and row.
SelectGrid::SelectGrid(int16_t columns, int16_t rows, const ui::Rect& rect, int16_t gridColour,
                       int16_t cursorColour, gfx::Surface surface)
    : CellGrid(columns, rows, rect, gridColour, surface)
    , m_cellCursor(std::make_unique<CellCursor>(
          ui::Rect { x1(), y1(), static_cast<int16_t>(x1() + getCellWidth()), static_cast<int16_t>(y1() + getCellHeight()) },
          cursorColour, surface))
{
}

void SelectGrid::show()
{
    CellGrid::show();
    m_cellCursor->show();
}

void SelectGrid::drawCellCursor() { m_cellCursor->show(); }

void SelectGrid::setCursorRect(const ui::Rect& rect) { m_cellCursor->moveTo(rect); }

void SelectGrid::eraseCellCursor(int16_t entry) { m_cellCursor->drawIn(static_cast<uint16_t>(entry)); }

bool SelectGrid::step(int16_t dk, int16_t dj, ui::Rect& cursor)
{
    const int16_t k = static_cast<int16_t>(m_col + dk);
    const int16_t j = static_cast<int16_t>(m_row + dj);
    // Tested before anything is written, so a refused step leaves rectangle and selection as they
    // were: with 4 columns, a step right from column 3 gives k = 4 and returns false.
    if (k < 0 || k >= getColumns() || j < 0 || j >= getRows())
        return false;
    const auto dx = static_cast<int16_t>(dk * getCellWidth());
    const auto dy = static_cast<int16_t>(dj * getCellHeight());
    cursor.x1 = static_cast<int16_t>(cursor.x1 + dx);
    cursor.x2 = static_cast<int16_t>(cursor.x2 + dx);
    cursor.y1 = static_cast<int16_t>(cursor.y1 + dy);
    cursor.y2 = static_cast<int16_t>(cursor.y2 + dy);
    m_col = k;
    m_row = j;
    return true;
}

// Both edges count as inside, so a pointer on a shared line stays with the cell reached first.
// With cells 10 wide and the cursor at 0 to 10, x = 25 steps to 10-20 and then 20-30; x = 20 stops
// at 10-20.
bool SelectGrid::walkTo(int16_t x, int16_t y, ui::Rect& cursor)
{
    // The walk stops at the outer cells, so a pointer on the grid's outer line
    // (which, with the cursor shifted off the lines, lies outside every cell)
    // can never select a cell that does not exist.
    bool moved = false;
    while (y < cursor.y1 && step(0, -1, cursor))
        moved = true;
    while (y > cursor.y2 && step(0, 1, cursor))
        moved = true;
    while (x < cursor.x1 && step(-1, 0, cursor))
        moved = true;
    while (x > cursor.x2 && step(1, 0, cursor))
        moved = true;
    return moved;
}

ui::EventResult SelectGrid::handleEvent(const input::Event& event)
{
    return followEvent(event, static_cast<int16_t>(ui::shown(getColour())));
}

ui::EventResult SelectGrid::followEvent(const input::Event& event, int16_t eraseColour)
{
    ui::Rect cursor = cursorRect();

    if (event.isMouse()) {
        if (!contains(event.x(), event.y()))
            return ui::EventResult::ignored();
        if (!walkTo(event.x(), event.y(), cursor))
            return ui::EventResult::handled();
        eraseCellCursor(eraseColour);
        setCursorRect(cursor);
        drawCellCursor();
        return ui::EventResult::handled();
    }
    if (!event.isKey())
        return ui::EventResult::ignored();

    eraseCellCursor(eraseColour);
    switch (event.keyCode()) {
    case platform::key::Left: step(-1, 0, cursor); break;
    case platform::key::Right: step(1, 0, cursor); break;
    case platform::key::Up: step(0, -1, cursor); break;
    case platform::key::Down: step(0, 1, cursor); break;
    default: break;
    }
    setCursorRect(cursor);
    drawCellCursor();
    return ui::EventResult::handled();
}

void SelectGrid::selectCell(int16_t k, int16_t j)
{
    // Erased first, while the cursor still holds the old rectangle. Callers pass a cell that
    // exists, as k and j are not limited here.
    eraseCellCursor(static_cast<int16_t>(ui::shown(getColour())));
    const auto left = static_cast<int16_t>(x1() + k * getCellWidth());
    const auto top = static_cast<int16_t>(y1() + j * getCellHeight());
    setCursorRect(ui::Rect { left, top, static_cast<int16_t>(left + getCellWidth()), static_cast<int16_t>(top + getCellHeight()) });
    drawCellCursor();
    m_col = k;
    m_row = j;
}

}  // namespace bp::sprite
