#pragma once

#include <cstdint>
#include <memory>

#include "gfx/Surface.h"
#include "sprite/CellCursor.h"
#include "ui/CellGrid.h"

namespace bp::sprite {

// A cell grid with one selected cell, marked by a cell cursor; the selection
// follows the mouse pointer and the arrow keys. Cell (k, j) is the rectangle
// (x1 + k*cw, y1 + j*ch)-(x1 + (k+1)*cw, y1 + (j+1)*ch), so neighbours share
// their border line. The grid never becomes visible: `show` redraws the lines
// and the cursor every time. It does not suspend the pointer; its users do.
class SelectGrid : public ui::CellGrid {
public:
    SelectGrid(int16_t columns, int16_t rows, const ui::Rect& rect, int16_t gridColour, int16_t cursorColour,
               gfx::Surface surface);

    // Grid lines, then the cursor.
    void show() override;
    void drawCellCursor();
    const ui::Rect& cursorRect() const { return m_cellCursor->getRect(); }
    // New cursor corners; draws nothing.
    void setCursorRect(const ui::Rect& rect);

    // Mouse (any bits): select the cell under the pointer if it lies in the
    // grid. Key: the arrows move one cell, stopping at the edges; every key
    // erases and redraws the cursor. The cursor is erased in the grid colour.
    ui::EventResult handleEvent(const input::Event& event) override;
    // The same, erasing the cursor in palette entry `eraseColour`.
    ui::EventResult followEvent(const input::Event& event, int16_t eraseColour);
    // Make cell (k, j) the selection and draw the cursor there.
    void selectCell(int16_t k, int16_t j);

    int16_t getCol() const { return m_col; }
    int16_t getRow() const { return m_row; }
    int16_t getCursorColour() const { return m_cellCursor->getColour(); }

protected:
    // Draw the cursor box in palette entry `entry` (an interface colour's
    // entry, or a cell's own colour), leaving the cursor's colour as it was.
    void eraseCellCursor(int16_t entry);
    // Move the cursor rectangle and the selection one cell by (dk, dj) when
    // that cell exists; returns whether it did.
    bool step(int16_t dk, int16_t dj, ui::Rect& cursor);
    // Walk the cursor rectangle cell by cell until it holds (x, y), updating
    // col and row; never walks past the outer cells. Returns whether it moved.
    bool walkTo(int16_t x, int16_t y, ui::Rect& cursor);

private:
    int16_t m_col { 0 };
    int16_t m_row { 0 };
    std::unique_ptr<CellCursor> m_cellCursor {};
};

}  // namespace bp::sprite
