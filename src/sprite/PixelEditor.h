#pragma once

#include <cstdint>
#include <optional>

#include "doc/Document.h"
#include "doc/DocumentObserver.h"
#include "doc/LineCells.h"
#include "gfx/Surface.h"
#include "sprite/SelectGrid.h"

namespace bp::sprite {

class PalettePicker;

// Which neighbour of the current sprite the pixel editor shows faintly under
// it: none, the one before it in the set, or the one after it.
enum class OnionSkin : uint8_t { Off, Previous, Next };

// The magnified view of the document's current sprite: one cell per pixel.
// The left button, Enter and Space paint the current colour; the right
// button and Esc pick the colour under the cursor. Every change is made by
// the document, and the cells are drawn again from its reports. Grid lines
// can be switched off, which makes the cells touch as one enlarged picture.
// Another sprite can be shown faintly under the one edited (an onion skin):
// in each cell of colour 0, a small mark in the other sprite's colour there.
class PixelEditor : public SelectGrid, private doc::DocumentObserver {
public:
    PixelEditor(int16_t columns, int16_t rows, const ui::Rect& rect, int16_t gridColour, int16_t cursorColour,
                doc::Document& document, PalettePicker* picker, gfx::Surface surface);
    ~PixelEditor() override;
    PixelEditor(const PixelEditor&) = delete;
    PixelEditor& operator=(const PixelEditor&) = delete;

    // Grid lines and cursor, every cell, then the cursor again.
    void show() override;
    // Redraw every cell from the frame (the cursor is not redrawn).
    void drawPixels();

    // The neighbour shown under the current sprite; the cells are drawn
    // again when it changes. The first sprite has none before it, the last
    // none after it.
    void setOnionSkin(OnionSkin onion);
    OnionSkin onionSkin() const { return m_onion; }
    // The sprite shown under the current one; -1 for none.
    int16_t onionIndex() const;
    // Its frame block; none: nullptr.
    const uint8_t* onionPixels() const;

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

    // Every pixel equal to the one under the cursor becomes `value`.
    void replaceColour(uint8_t value);

    // The frame block of the current sprite, the one shown.
    const uint8_t* framePixels() const;
    bool isGridVisible() const { return m_gridVisible; }
    // The index the editor paints with.
    uint8_t paintColour() const { return m_document.currentColour().index(); }

private:
    void onFrameChanged(int16_t frame, int16_t firstRow, int16_t lastRow) override;
    void onCurrentSpriteChanged(int16_t previous) override;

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

    // The frame block is columns x rows pixels, row after row.
    uint8_t pixel(int16_t k, int16_t j) const { return framePixels()[j * getColumns() + k]; }

    doc::Document& m_document;
    OnionSkin m_onion { OnionSkin::Off };
    std::optional<doc::Cell> m_lastPainted {};
    PalettePicker* m_picker { nullptr };
    bool m_gridVisible { true };
    int16_t m_savedGridColour { 0 };
    // The last position of a drag that painted here, while its button is down.
    bool m_dragging { false };
    int16_t m_dragX { 0 };
    int16_t m_dragY { 0 };
};

}  // namespace bp::sprite
