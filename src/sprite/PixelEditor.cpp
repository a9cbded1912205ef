#include "sprite/PixelEditor.h"

#include <algorithm>

#include "gfx/Primitives.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "sprite/PalettePicker.h"
#include "sprite/SpriteList.h"

namespace bp::sprite {

PixelEditor::PixelEditor(int16_t columns, int16_t rows, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                         int16_t gridColour, int16_t cursorColour, uint8_t* framePixels, PalettePicker* picker,
                         CurrentColour& currentColour, gfx::Surface surface)
    : SelectGrid(columns, rows, x1, y1, x2, y2, gridColour, cursorColour, surface)
    , m_framePixels(framePixels)
    , m_picker(picker)
    , m_currentColour(currentColour)
    , m_savedGridColour(gridColour)
{
}

void PixelEditor::linkList(SpriteList* list) { m_spriteList = list; }

void PixelEditor::show()
{
    SelectGrid::show();
    drawPixels();
    drawCellCursor();
}

void PixelEditor::drawPixels()
{
    // With the lines off each cell also covers its right and bottom line.
    const int16_t g = m_gridVisible;
    input::PointerSuspended hidden;
    for (int16_t j = 0; j < m_rows; ++j)
        for (int16_t k = 0; k < m_columns; ++k)
            fillCell(k, j, g, pixel(k, j));
}

void PixelEditor::setPixels(uint8_t* framePixels)
{
    m_framePixels = framePixels;
    drawPixels();
}

ui::EventResult PixelEditor::handleEvent(const input::Event& event)
{
    // With the lines off, erasing the cursor gives the cell its own colour back.
    const int16_t erase = m_gridVisible != 0 ? m_colour : int16_t { pixel(m_col, m_row) };
    ui::EventResult result = followEvent(event, erase);

    const uint16_t code = event.keyCode();
    if ((event.isMouse() && event.leftDown())
        || (event.isKey() && (code == input::key::Enter || code == input::key::Space))) {
        int16_t cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
        cursorRect(cx1, cy1, cx2, cy2);
        {
            input::PointerSuspended hidden;
            gfx::fillRect(static_cast<int16_t>(cx1 + 1), static_cast<int16_t>(cy1 + 1), static_cast<int16_t>(cx2 - 1),
                          static_cast<int16_t>(cy2 - 1), m_currentColour.index(), m_surface);
        }
        pixel(m_col, m_row) = m_currentColour.index();
        if (m_spriteList != nullptr)
            m_spriteList->plotPixel(m_col, m_row, m_currentColour.index());
        result = ui::EventResult::handled();
    }
    if ((event.isMouse() && (event.rightPressed() || event.rightReleased())) || event.isKey(input::key::Esc)) {
        const uint8_t picked = pixel(m_col, m_row);
        m_currentColour.set(picked);
        const int16_t columns = m_picker->getColumns();
        m_picker->selectCell(static_cast<int16_t>(picked % columns), static_cast<int16_t>(picked / columns));
        result = ui::EventResult::handled();
    }
    return result;
}

void PixelEditor::showGrid()
{
    if (m_gridVisible == 1)
        return;
    int16_t cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    cursorRect(cx1, cy1, cx2, cy2);
    setCursorRect(static_cast<int16_t>(cx1 - 1), static_cast<int16_t>(cy1 - 1), cx2, cy2);
    setColour(m_savedGridColour);
    m_gridVisible = 1;
    show();
}

void PixelEditor::hideGrid()
{
    if (m_gridVisible == 0)
        return;
    int16_t cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    cursorRect(cx1, cy1, cx2, cy2);
    setCursorRect(static_cast<int16_t>(cx1 + 1), static_cast<int16_t>(cy1 + 1), cx2, cy2);
    setColour(0);
    m_gridVisible = 0;
    show();
}

void PixelEditor::fillAll(uint8_t value)
{
    std::fill(frameBegin(), frameEnd(), value);
    drawPixels();
}

void PixelEditor::scrollLeft()
{
    for (int16_t j = 0; j < m_rows; ++j)
        std::rotate(row(j), row(j) + 1, row(j) + m_columns);
    drawPixels();
}

void PixelEditor::scrollRight()
{
    for (int16_t j = 0; j < m_rows; ++j)
        std::rotate(row(j), row(j) + m_columns - 1, row(j) + m_columns);
    drawPixels();
}

void PixelEditor::scrollUp()
{
    std::rotate(frameBegin(), frameBegin() + m_columns, frameEnd());
    drawPixels();
}

void PixelEditor::scrollDown()
{
    std::rotate(frameBegin(), frameEnd() - m_columns, frameEnd());
    drawPixels();
}

void PixelEditor::flipHorizontal()
{
    for (int16_t j = 0; j < m_rows; ++j)
        std::reverse(row(j), row(j) + m_columns);
    drawPixels();
}

void PixelEditor::flipVertical()
{
    for (int16_t top = 0, bottom = static_cast<int16_t>(m_rows - 1); top < bottom; ++top, --bottom)
        std::swap_ranges(row(top), row(top) + m_columns, row(bottom));
    drawPixels();
}

void PixelEditor::invert()
{
    std::transform(frameBegin(), frameEnd(), frameBegin(), [](uint8_t p) { return static_cast<uint8_t>(p ^ 0xFF); });
    drawPixels();
}

void PixelEditor::replaceColour(uint8_t value)
{
    // A copy: std::replace takes the old value by reference, and this one lies in the range.
    const uint8_t under = pixel(m_col, m_row);
    std::replace(frameBegin(), frameEnd(), under, value);
    drawPixels();
    if (m_spriteList != nullptr)
        m_spriteList->refreshCurrent();
}

}  // namespace bp::sprite
