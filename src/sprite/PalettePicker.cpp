#include "sprite/PalettePicker.h"

#include "input/Keyboard.h"
#include "input/Mouse.h"

namespace bp::sprite {

PalettePicker::PalettePicker(int16_t columns, int16_t rows, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                             int16_t gridColour, int16_t cursorColour, CurrentColour& currentColour,
                             gfx::Surface surface)
    : SelectGrid(columns, rows, x1, y1, x2, y2, gridColour, cursorColour, surface), m_currentColour(currentColour)
{
}

void PalettePicker::show()
{
    SelectGrid::show();
    {
        input::PointerSuspended hidden;
        uint8_t n = 0;
        for (int16_t j = 0; j < m_rows; ++j)
            for (int16_t k = 0; k < m_columns; ++k)
                fillCell(k, j, 1, n++);
    }
    m_currentColour.set(0);
}

ui::EventResult PalettePicker::handleEvent(const input::Event& event)
{
    if ((event.isMouse() && event.leftDown()) || event.isKey(input::key::Enter)) {
        int16_t cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
        cursorRect(cx1, cy1, cx2, cy2);
        walkTo(event.x(), event.y(), cx1, cy1, cx2, cy2);
        input::PointerSuspended hidden;
        eraseCellCursor(m_colour);
        setCursorRect(cx1, cy1, cx2, cy2);
        drawCellCursor();
        m_currentColour.set(static_cast<uint8_t>(m_row * m_columns + m_col));
        return ui::EventResult::handled();
    }
    if (event.isKey()) {
        {
            input::PointerSuspended hidden;
            SelectGrid::handleEvent(event);
        }
        m_currentColour.set(static_cast<uint8_t>(m_row * m_columns + m_col));
        return ui::EventResult::handled();
    }
    return ui::EventResult::ignored();
}

}  // namespace bp::sprite
