#pragma once

#include <cstdint>

#include "ui/Region.h"

namespace bp::ui {

// A Region drawn as a grid of equal cells, centred in the rectangle it is
// given and shrunk to a whole number of cells. Its `show` draws only the grid
// lines, without hiding the pointer and without becoming visible, so `hide`
// and `hideWith` leave it alone and `moveTo` never draws; derived classes draw
// the cells.
class CellGrid : public Region {
public:
    // columns and rows below 1 count as 1. cellWidth = (x2 - x1) / columns,
    // cellHeight = (y2 - y1) / rows.
    CellGrid(int16_t columns, int16_t rows, const Rect& rect, int16_t colour, gfx::Surface surface);

    // Draws columns + 1 vertical, then rows + 1 horizontal lines in the colour.
    void show() override;

    int16_t getColumns() const { return m_columns; }
    int16_t getRows() const { return m_rows; }
    int16_t getCellWidth() const { return m_cellWidth; }
    int16_t getCellHeight() const { return m_cellHeight; }

protected:
    // Fill cell (k, j) inside its top and left lines in `colour`, to `trim`
    // pixels short of the next cell's lines (1 keeps its own right and bottom
    // lines, 0 covers them).
    void fillCell(int16_t k, int16_t j, int16_t trim, uint16_t colour);

private:
    int16_t m_columns { 1 };
    int16_t m_rows { 1 };
    int16_t m_cellWidth { 0 };
    int16_t m_cellHeight { 0 };
};

}  // namespace bp::ui
