/*
 * Fills a grid with one cell per colour index and turns the cell picked by pointer or key into the
 * document's current colour. The base grid keeps the cursor and its row and column, from which
 * each handled event recomputes the index.
 */
#include "sprite/PalettePicker.h"

#include "doc/Document.h"
#include "platform/KeyCodes.h"
#include "ui/InterfaceColours.h"
#include "input/Mouse.h"
#include "sprite/SheetView.h"

namespace bp::sprite {

PalettePicker::PalettePicker(int16_t columns, int16_t rows, const ui::Rect& rect, int16_t gridColour,
                             int16_t cursorColour, doc::Document& document, gfx::Surface surface)
    : SelectGrid(columns, rows, rect, gridColour, cursorColour, surface)
    , m_document(document)
    , m_currentColour(document.currentColour())
{
    m_document.addObserver(*this);
}

// The document is still used here, so it must outlive the picker.
PalettePicker::~PalettePicker() { m_document.removeObserver(*this); }

void PalettePicker::onPaletteChanged() { SheetView::applyPalette(m_document); }

void PalettePicker::show()
{
    SelectGrid::show();
    {
        input::PointerSuspended hidden;
        // Counts row by row, matching row * columns + column below: with 16 columns, column 5 of
        // row 2 gets 37.
        uint8_t n = 0;
        for (int16_t j = 0; j < getRows(); ++j)
            for (int16_t k = 0; k < getColumns(); ++k)
                fillCell(k, j, 1, n++);
    }
    m_currentColour.set(0);
}

ui::EventResult PalettePicker::handleEvent(const input::Event& event)
{
    if ((event.isMouse() && event.leftDown()) || event.isKey(platform::key::Enter)) {
        // Works on a copy, so the old box can still be erased before the new one is stored and
        // drawn.
        ui::Rect cursor = cursorRect();
        walkTo(event.x(), event.y(), cursor);
        input::PointerSuspended hidden;
        eraseCellCursor(static_cast<int16_t>(ui::shown(getColour())));
        setCursorRect(cursor);
        drawCellCursor();
        m_currentColour.set(static_cast<uint8_t>(getRow() * getColumns() + getCol()));
        return ui::EventResult::handled();
    }
    if (event.isKey()) {
        {
            input::PointerSuspended hidden;
            // The grid's result is dropped: every key counts as handled, even one that moves
            // nothing.
            SelectGrid::handleEvent(event);
        }
        m_currentColour.set(static_cast<uint8_t>(getRow() * getColumns() + getCol()));
        return ui::EventResult::handled();
    }
    return ui::EventResult::ignored();
}

}  // namespace bp::sprite
