#pragma once

#include <cstdint>
#include <optional>

#include "doc/BitmapOperations.h"
#include "doc/CurrentColour.h"
#include "doc/LineCells.h"
#include "gfx/Surface.h"
#include "sprite/SelectGrid.h"

namespace bp::sprite {

class PalettePicker;
class SpriteList;

// The magnified view of the current sprite: one cell per pixel of a frame
// block it edits in place (the block belongs to the sprite set). The left
// button, Enter and Space paint the current colour; the right button and Esc
// pick the colour under the cursor. Grid lines can be switched off, which
// makes the cells touch as one enlarged picture. Another sprite can be shown
// faintly under the one edited (an onion skin): in each cell of colour 0, a
// small mark in the other sprite's colour there.
class PixelEditor : public SelectGrid {
public:
    PixelEditor(int16_t columns, int16_t rows, const ui::Rect& rect, int16_t gridColour, int16_t cursorColour,
                uint8_t* framePixels, PalettePicker* picker, doc::CurrentColour& currentColour, gfx::Surface surface);

    // Mirror every painted pixel into the list's current thumbnail.
    void linkList(SpriteList* list);

    // Grid lines and cursor, every cell, then the cursor again.
    void show() override;
    // Redraw every cell from the frame (the cursor is not redrawn).
    void drawPixels();
    // Edit another frame block, and draw it.
    void setPixels(uint8_t* framePixels);
    // The frame block shown under the cells of colour 0 (none: nullptr); set
    // before the next drawPixels, which shows it.
    void setOnionPixels(const uint8_t* pixels) { m_onionPixels = pixels; }
    const uint8_t* getOnionPixels() const { return m_onionPixels; }

    // The cell the last painting ended on (a click, a stroke, Enter or Space,
    // a line, a fill) in the frame edited; none before the first, and once
    // another frame is edited.
    std::optional<doc::Cell> lastPainted() const { return m_lastPainted; }
    // Fill, from the cell under the cursor, the area of its colour (cells
    // that meet by an edge) with the current colour, in the thumbnail too.
    void fillFromCursor();
    // Paint the straight line from the last cell painted to the cell under
    // the cursor (only that cell when none was painted yet).
    void lineToCursor();
    // A drag paints every cell on the line between two successive pointer
    // positions, as if the mouse had reported each pixel of it: a slow drag
    // paints the cells under its positions, a fast one leaves no gaps.
    ui::EventResult handleEvent(const input::Event& event) override;
    // A mouse event (or an empty poll) that went elsewhere: during a drag
    // that has painted here, the part of the line to the new position that
    // lies inside the editor is painted, so leaving and coming back in
    // leave no gaps either.
    void followPointer(const input::Event& event);
    // A drag that painted here still has its button down.
    bool isDragging() const { return m_dragging; }
    // Grid On / Grid Off; nothing when already in the asked state.
    void showGrid();
    void hideGrid();

    // Whole-frame operations; each ends with drawPixels.
    void fillAll(uint8_t value);
    void scrollLeft();
    void scrollRight();
    void scrollUp();
    void scrollDown();
    void flipHorizontal();
    void flipVertical();
    void invert();
    // Every pixel equal to the one under the cursor becomes `value`; also
    // refreshes the linked list's current thumbnail.
    void replaceColour(uint8_t value);

    uint8_t* getFramePixels() const { return m_framePixels; }
    bool isGridVisible() const { return m_gridVisible; }
    bool isLinked() const { return m_spriteList != nullptr; }
    // The index the editor paints with.
    uint8_t paintColour() const { return m_currentColour.index(); }

private:
    // One event as the mouse reported it: selection, paint, pick.
    ui::EventResult handleOne(const input::Event& event);
    // Cell (k, j) filled with its pixel and, where that is 0, the onion
    // skin's mark.
    void drawCell(int16_t k, int16_t j);
    // The onion skin's mark in cell (k, j), if it has one.
    void drawOnionMark(int16_t k, int16_t j);
    // Paints, as held-button events, the points after (m_dragX, m_dragY) up
    // to (x, y) that lie strictly inside the editor, the last one only when
    // `withLast`.
    void paintLine(int16_t x, int16_t y, bool withLast);

    uint8_t& pixel(int16_t k, int16_t j) { return m_framePixels[j * getColumns() + k]; }
    // The frame block is columns x rows pixels, row after row.
    doc::FrameBlock block() const { return doc::FrameBlock { m_framePixels, getColumns(), getRows() }; }

    SpriteList* m_spriteList { nullptr };
    uint8_t* m_framePixels { nullptr };
    const uint8_t* m_onionPixels { nullptr };
    std::optional<doc::Cell> m_lastPainted {};
    PalettePicker* m_picker { nullptr };
    doc::CurrentColour& m_currentColour;
    bool m_gridVisible { true };
    int16_t m_savedGridColour { 0 };
    // The last position of a drag that painted here, while its button is down.
    bool m_dragging { false };
    int16_t m_dragX { 0 };
    int16_t m_dragY { 0 };
};

}  // namespace bp::sprite
