#pragma once

#include <cstdint>

#include "ui/Colours.h"
#include "ui/Region.h"

namespace bp::ui {

// A Region with a three-dimensional border of `bevelWidth` one-pixel rings,
// drawn raised (light top and left, dark bottom and right) or sunken (the
// other way round). `show` fills the face and draws the border raised; a
// visible panel's `show` redraws only the raised border.
class BevelPanel : public Region {
public:
    BevelPanel(const Rect& rect, const Colours& colours, int16_t bevelWidth, bool saveUnder, gfx::Surface surface);

    void show() override;

    // Redraw the border sunken unless it already is (a pressed button, a
    // focused entry field).
    void sink();
    // Redraw the border raised unless it already is.
    void raise();

    bool isSunken() const { return m_sunken; }
    int16_t getLightColour() const { return m_lightColour; }
    int16_t getDarkColour() const { return m_darkColour; }
    int16_t getBevelWidth() const { return m_bevelWidth; }
    // The face and border colours, as given to the constructor.
    Colours colours() const { return Colours { getColour(), m_lightColour, m_darkColour }; }

protected:
    // Draw the rings, outside in, with the given colours for the top/left
    // (first) and right/bottom (second) strokes; pointer hidden.
    void drawBorder(int16_t topLeft, int16_t bottomRight);

private:
    int16_t m_lightColour { 15 };
    int16_t m_darkColour { 8 };
    int16_t m_bevelWidth { 1 };
    bool m_sunken { true };
};

}  // namespace bp::ui
