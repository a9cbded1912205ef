#include "ui/TextPanel.h"

#include "input/Mouse.h"

namespace bp::ui {

TextPanel::TextPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour, int16_t lightColour,
                     int16_t darkColour, int16_t saveUnder, gfx::Surface surface, std::string_view caption,
                     const gfx::Font* font, int16_t textColour, int16_t hAlign, int16_t vAlign, int16_t bevelWidth)
    : BevelPanel(x1, y1, x2, y2, colour, lightColour, darkColour, saveUnder, surface, bevelWidth)
    , m_caption(caption)
    , m_font(font)
    , m_textColour(textColour)
    , m_hAlign(hAlign)
    , m_vAlign(vAlign)
{
}

void TextPanel::show()
{
    if (m_visible != 0)
        return;
    BevelPanel::show();
    if (m_caption.empty())
        return;
    int16_t x = 0;
    int16_t y = 0;
    captionPosition(x, y);
    input::PointerSuspended hidden;
    gfx::drawText(*m_font, x, y, static_cast<uint8_t>(m_textColour & 0xFF), m_caption.c_str(), m_surface);
}

void TextPanel::captionPosition(int16_t& x, int16_t& y) const
{
    auto n = static_cast<int16_t>(m_caption.size());
    int16_t gw = m_font->glyphWidth;
    int16_t gh = m_font->glyphHeight;
    int16_t b = m_bevelWidth;
    if (m_hAlign == align::Left)
        x = static_cast<int16_t>(m_x1 + b + 3);
    else if (m_hAlign == align::Right)
        x = static_cast<int16_t>(m_x2 - b - n * gw - 3);
    else
        x = static_cast<int16_t>((m_x1 + m_x2) / 2 - n * (gw / 2));
    if (m_vAlign == align::Top)
        y = static_cast<int16_t>(m_y1 + b + 3);
    else if (m_vAlign == align::Bottom)
        y = static_cast<int16_t>(m_y2 - b - gh - 3);
    else
        y = static_cast<int16_t>((m_y1 + m_y2) / 2 - gh / 2 + 1);
}

}  // namespace bp::ui
