#include "ui/PullDownMenu.h"

#include <algorithm>
#include <cstring>

#include "gfx/Primitives.h"
#include "input/Mouse.h"

namespace bp::ui {

namespace {

int16_t countItems(const char* const* items)
{
    int16_t count = 0;
    while (items[count][0] != '\0')
        ++count;
    return count;
}

int16_t longestItem(const char* const* items, int16_t count)
{
    std::size_t longest = 0;
    for (int16_t i = 0; i < count; ++i)
        longest = std::max(longest, std::strlen(items[i]));
    return static_cast<int16_t>(longest);
}

}  // namespace

PullDownMenu::PullDownMenu(Point topLeft, const Colours& colours, int16_t bevelWidth, const char* const* items,
                           const DrawContext& context, int16_t textColour)
    : TextPanel(Rect { topLeft.x, topLeft.y,
                       static_cast<int16_t>(topLeft.x + longestItem(items, countItems(items)) * context.font->glyphWidth
                                            + 2 * bevelWidth + 3),
                       static_cast<int16_t>(topLeft.y + countItems(items) * (context.font->glyphHeight + 2)
                                            + 2 * bevelWidth + 3) },
                colours, bevelWidth, true, context, Caption { "", textColour })
    , m_items(items)
    , m_itemCount(countItems(items))
{
    int16_t gh = context.font->glyphHeight;
    for (int16_t i = 0; i < m_itemCount; ++i) {
        Rect r;
        r.x1 = static_cast<int16_t>(topLeft.x + bevelWidth);
        r.y1 = static_cast<int16_t>(topLeft.y + bevelWidth + 2 + i * (gh + 2));
        r.x2 = static_cast<int16_t>(x2() - bevelWidth);
        r.y2 = static_cast<int16_t>(r.y1 + gh + 1);
        m_itemRects.push_back(r);
    }
}

void PullDownMenu::show()
{
    if (isVisible())
        return;
    input::PointerSuspended hidden;
    BevelPanel::show();
    for (int16_t i = 0; i < m_itemCount; ++i)
        drawItemText(i);
    m_highlighted = 0;
    if (m_itemCount > 0)
        toggleItem(0);
}

void PullDownMenu::toggleItem(int16_t i)
{
    const Rect& r = itemRect(i);
    input::PointerSuspended hidden;
    gfx::invertRect(r.x1, r.y1, r.x2, r.y2, getSurface());
    drawItemText(i);
}

void PullDownMenu::select(int16_t i)
{
    if (m_itemCount == 0)
        return;
    if (i < 0)
        i = static_cast<int16_t>(m_itemCount - 1);
    if (i >= m_itemCount)
        i = 0;
    if (i == m_highlighted)
        return;
    input::PointerSuspended hidden;
    toggleItem(m_highlighted);
    m_highlighted = i;
    toggleItem(i);
}

void PullDownMenu::drawItemText(int16_t i)
{
    const Rect& r = itemRect(i);
    input::PointerSuspended hidden;
    gfx::drawText(*getFont(), static_cast<int16_t>(r.x1 + 3), static_cast<int16_t>(r.y1 + 1),
                  static_cast<uint8_t>(getTextColour() & 0xFF), m_items[i], getSurface());
}

}  // namespace bp::ui
