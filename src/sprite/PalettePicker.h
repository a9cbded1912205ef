#pragma once

#include <cstdint>

#include "gfx/Palette.h"
#include "gfx/PaletteBuffer.h"
#include "gfx/Surface.h"
#include "sprite/SelectGrid.h"

namespace bp::sprite {

// The palette index used for painting, shared by the whole program: 0 at
// start-up and whenever a palette picker is shown.
extern uint8_t currentColour;

// The grid of all 256 colours: cell (k, j) shows index j * columns + k.
// Choosing a cell makes its index the current colour. The picker keeps its
// own copy of the palette, from which the colour table is loaded.
class PalettePicker : public SelectGrid {
public:
    PalettePicker(int16_t columns, int16_t rows, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t gridColour,
                  int16_t cursorColour, gfx::ConstPalette palette, gfx::Surface surface);

    // Grid lines and cursor, then every cell's interior in its colour; the
    // current colour becomes 0.
    void show() override;
    // Left press or hold, or Enter: the cell under the pointer becomes the
    // selection and the current colour. Any other key goes to the grid (arrows
    // move the cursor) and the cell under the cursor becomes current.
    ui::EventResult handleEvent(const input::Event& event) override;

    gfx::PaletteBuffer& paletteCopy() { return m_paletteCopy; }
    const gfx::PaletteBuffer& paletteCopy() const { return m_paletteCopy; }

private:
    gfx::PaletteBuffer m_paletteCopy;
};

}  // namespace bp::sprite
