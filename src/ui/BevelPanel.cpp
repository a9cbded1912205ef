/*
 * Draws a panel's border as nested rings and keeps in m_sunken which way it was last drawn, so
 * that sink and raise skip a needless redraw.
 */
#include "ui/BevelPanel.h"

#include "gfx/Primitives.h"
#include "input/Mouse.h"
#include "ui/InterfaceColours.h"

namespace bp::ui {

BevelPanel::BevelPanel(const Rect& rect, const Colours& colours, int16_t bevelWidth, bool saveUnder,
                       gfx::Surface surface)
    : Region(rect, colours.face, saveUnder, surface)
    , m_lightColour(colours.light)
    , m_darkColour(colours.dark)
    , m_bevelWidth(bevelWidth)
{
}

void BevelPanel::show()
{
    // Without this, raise would return at once for a panel already raised.
    m_sunken = true;
    Region::show();
    raise();
}

void BevelPanel::sink()
{
    if (m_sunken)
        return;
    drawBorder(m_darkColour, m_lightColour);
    m_sunken = true;
}

void BevelPanel::raise()
{
    if (!m_sunken)
        return;
    drawBorder(m_lightColour, m_darkColour);
    m_sunken = false;
}

void BevelPanel::drawBorder(int16_t topLeft, int16_t bottomRight)
{
    input::PointerSuspended hidden;
    const uint16_t a = shown(topLeft);
    const uint16_t b = shown(bottomRight);
    for (int16_t k = 0; k < m_bevelWidth; ++k) {
        // With width 2 and sides at 10 and 50, the rings lie at 10 and 50, then 11 and 49.
        auto a1 = static_cast<int16_t>(x1() + k);
        auto b1 = static_cast<int16_t>(y1() + k);
        auto a2 = static_cast<int16_t>(x2() - k);
        auto b2 = static_cast<int16_t>(y2() - k);
        // The left stroke stops short of the bottom row and the right one starts below the top
        // row, leaving those corners to the horizontal strokes.
        gfx::drawVLine(a1, static_cast<int16_t>(b2 - 1), b1, a, getSurface());
        gfx::drawHLine(a1, b1, a2, a, getSurface());
        gfx::drawVLine(a2, static_cast<int16_t>(b1 + 1), b2, b, getSurface());
        gfx::drawHLine(a2, b2, a1, b, getSurface());
    }
}

}  // namespace bp::ui
