/*
 * Lays out a vertical menu and moves an inverted bar through it. The constructor sizes the box
 * from the item texts and works out the item rectangles once; drawing and highlighting then read
 * those rectangles. Inverting twice restores the box, so toggleItem both sets and clears the bar,
 * and m_highlighted must name the inverted item for select to clear the right one.
 */
#include "ui/PullDownMenu.h"

#include <algorithm>
#include <utility>

#include "gfx/Primitives.h"
#include "input/Mouse.h"
#include "ui/InterfaceColours.h"

namespace bp::ui {

namespace {

int16_t longestItem(const std::vector<std::string>& items)
{
    std::size_t longest = 0;
    for (const std::string& item : items)
        longest = std::max(longest, item.size());
    return static_cast<int16_t>(longest);
}

}  // namespace

// The base is initialised before m_items, so longestItem and size() still see the full list; it is
// moved from only afterwards.
PullDownMenu::PullDownMenu(Point topLeft, const Colours& colours, int16_t bevelWidth, std::vector<std::string> items,
                           const DrawContext& context, int16_t textColour)
    : TextPanel(Rect { topLeft.x, topLeft.y,
                       static_cast<int16_t>(topLeft.x + longestItem(items) * context.font->glyphWidth
                                            + 2 * bevelWidth + 3),
                       static_cast<int16_t>(topLeft.y + static_cast<int16_t>(items.size()) * (context.font->glyphHeight + 2)
                                            + 2 * bevelWidth + 3) },
                colours, bevelWidth, true, context, Caption { "", textColour })
    , m_items(std::move(items))
    , m_itemCount(static_cast<int16_t>(m_items.size()))
{
    int16_t gh = context.font->glyphHeight;
    for (int16_t i = 0; i < m_itemCount; ++i) {
        Rect r;
        r.x1 = static_cast<int16_t>(topLeft.x + bevelWidth);
        // Rows are gh + 2 high and abut: with top 10, bevel 2 and 8-pixel glyphs, item 0 covers
        // rows 14 to 23 and item 1 starts at 24.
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
    // The items have just been drawn plain, so there is no old bar to clear and select is not
    // used.
    m_highlighted = 0;
    if (m_itemCount > 0)
        toggleItem(0);
}

void PullDownMenu::toggleItem(int16_t i)
{
    const Rect& r = itemRect(i);
    input::PointerSuspended hidden;
    interfaceColours().highlight(r.x1, r.y1, r.x2, r.y2, getSurface());
    drawItemText(i);
}

void PullDownMenu::select(int16_t i)
{
    if (m_itemCount == 0)
        return;
    // Stepping off either end wraps: of 5 items, -1 gives 4 and 5 gives 0.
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
                  static_cast<uint8_t>(shown(getTextColour())), getItem(i).c_str(), getSurface());
}

}  // namespace bp::ui
