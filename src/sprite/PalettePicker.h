#pragma once

#include <cstdint>

#include "doc/CurrentColour.h"
#include "doc/DocumentObserver.h"
#include "gfx/Surface.h"
#include "sprite/SelectGrid.h"

namespace bp::doc {
class Document;
}

namespace bp::sprite {

// The grid of all 256 colours: cell (k, j) shows index j * columns + k, in
// whatever colours the colour table holds. Choosing a cell makes its index the
// current colour, which is 0 whenever the picker is shown. When the
// document's palette changes, the colour table is loaded from it, which
// shows the new colours in the cells (and everywhere else).
class PalettePicker : public SelectGrid, private doc::DocumentObserver {
public:
    PalettePicker(int16_t columns, int16_t rows, const ui::Rect& rect, int16_t gridColour, int16_t cursorColour,
                  doc::Document& document, gfx::Surface surface);
    ~PalettePicker() override;
    PalettePicker(const PalettePicker&) = delete;
    PalettePicker& operator=(const PalettePicker&) = delete;

    // Grid lines and cursor, then every cell's interior in its colour; the
    // current colour becomes 0.
    void show() override;
    // Left press or hold, or Enter: the cell under the pointer becomes the
    // selection and the current colour. Any other key goes to the grid (arrows
    // move the cursor) and the cell under the cursor becomes current.
    ui::EventResult handleEvent(const input::Event& event) override;

private:
    void onPaletteChanged() override;

    doc::Document& m_document;
    doc::CurrentColour& m_currentColour;
};

}  // namespace bp::sprite
