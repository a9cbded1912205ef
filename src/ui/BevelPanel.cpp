#include "ui/BevelPanel.h"

#include "gfx/Primitives.h"
#include "input/Mouse.h"

namespace bp::ui {

BevelPanel::BevelPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour, int16_t lightColour,
                       int16_t darkColour, int16_t saveUnder, gfx::Surface surface, int16_t bevelWidth)
    : Region(x1, y1, x2, y2, colour, saveUnder, surface)
    , m_lightColour(lightColour)
    , m_darkColour(darkColour)
    , m_bevelWidth(bevelWidth)
{
}

void BevelPanel::show()
{
    m_sunken = 1;
    Region::show();
    raise();
}

void BevelPanel::sink()
{
    if (m_sunken != 0)
        return;
    drawBorder(m_darkColour, m_lightColour);
    m_sunken = 1;
}

void BevelPanel::raise()
{
    if (m_sunken == 0)
        return;
    drawBorder(m_lightColour, m_darkColour);
    m_sunken = 0;
}

void BevelPanel::drawBorder(int16_t topLeft, int16_t bottomRight)
{
    input::PointerSuspended hidden;
    auto a = static_cast<uint16_t>(topLeft);
    auto b = static_cast<uint16_t>(bottomRight);
    for (int16_t k = 0; k < m_bevelWidth; ++k) {
        auto a1 = static_cast<int16_t>(m_x1 + k);
        auto b1 = static_cast<int16_t>(m_y1 + k);
        auto a2 = static_cast<int16_t>(m_x2 - k);
        auto b2 = static_cast<int16_t>(m_y2 - k);
        gfx::drawVLine(a1, static_cast<int16_t>(b2 - 1), b1, a, m_surface);
        gfx::drawHLine(a1, b1, a2, a, m_surface);
        gfx::drawVLine(a2, static_cast<int16_t>(b1 + 1), b2, b, m_surface);
        gfx::drawHLine(a2, b2, a1, b, m_surface);
    }
}

}  // namespace bp::ui
