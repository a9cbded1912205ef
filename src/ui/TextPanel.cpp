/*
 * Draws a bevelled panel and puts a single line of text on it. show lets BevelPanel paint first,
 * since its fill would cover the text, then draws at the spot captionPosition works out from the
 * rectangle, bevel, font, caption length and alignments.
 */
#include "ui/TextPanel.h"

#include "input/Mouse.h"
#include "ui/InterfaceColours.h"

namespace bp::ui {

TextPanel::TextPanel(const Rect& rect, const Colours& colours, int16_t bevelWidth, bool saveUnder,
                     const DrawContext& context, const Caption& caption)
    : BevelPanel(rect, colours, bevelWidth, saveUnder, context.surface)
    , m_caption(caption.text)
    , m_font(context.font)
    , m_textColour(caption.colour)
    , m_hAlign(caption.hAlign)
    , m_vAlign(caption.vAlign)
{
}

void TextPanel::show()
{
    if (isVisible())
        return;
    BevelPanel::show();
    // Leaving here also means that an empty caption never touches the font.
    if (m_caption.empty())
        return;
    const Point at = captionPosition();
    input::PointerSuspended hidden;
    gfx::drawText(*m_font, at.x, at.y, static_cast<uint8_t>(shown(m_textColour)), m_caption.c_str(), getSurface());
}

Point TextPanel::captionPosition() const
{
    int16_t x = 0;
    int16_t y = 0;
    auto n = static_cast<int16_t>(m_caption.size());
    int16_t gw = m_font->glyphWidth;
    int16_t gh = m_font->glyphHeight;
    const int16_t b = getBevelWidth();
    if (m_hAlign == HAlign::Left)
        x = static_cast<int16_t>(x1() + b + 3);
    else if (m_hAlign == HAlign::Right)
        x = static_cast<int16_t>(x2() - b - n * gw - 3);
    else
        x = static_cast<int16_t>((x1() + x2()) / 2 - n * (gw / 2));
    // Centred, rows 90 to 109 with 8-pixel glyphs give 99 - 4 + 1 = 96, which leaves 6 rows free
    // above and 6 below.
    if (m_vAlign == VAlign::Top)
        y = static_cast<int16_t>(y1() + b + 3);
    else if (m_vAlign == VAlign::Bottom)
        y = static_cast<int16_t>(y2() - b - gh - 3);
    else
        y = static_cast<int16_t>((y1() + y2()) / 2 - gh / 2 + 1);
    return Point { x, y };
}

}  // namespace bp::ui
