/*
 * Lays out the titles and their pull-down menus once, then turns mouse and key events into
 * opening, closing and choosing. m_openMenu is the state behind it all: 0 for none, otherwise the
 * number of the one menu that is shown and whose title is highlighted. Highlighting is a toggle,
 * so openMenu() and closeMenu() must alternate, and code that switches menus closes the old one
 * first. Menus and titles count from 1, items inside a PullDownMenu from 0, and a choice is
 * reported with both from 1.
 */
#include "ui/MenuBar.h"

#include "gfx/Primitives.h"
#include "platform/KeyCodes.h"
#include "input/Mouse.h"
#include "ui/InterfaceColours.h"

namespace bp::ui {

MenuBar::MenuBar(const Rect& rect, const Colours& colours, int16_t bevelWidth, const std::vector<Menu>& menus,
                 const DrawContext& context, int16_t textColour)
    : TextPanel(rect, colours, bevelWidth, false, context, Caption { "", textColour })
    , m_titleCount(static_cast<int16_t>(menus.size()))
{
    const int16_t x1 = rect.x1;
    const int16_t y1 = rect.y1;
    const int16_t y2 = rect.y2;
    const gfx::Font* font = context.font;
    int16_t gw = font->glyphWidth;
    int16_t gh = font->glyphHeight;
    int16_t b = bevelWidth;
    int16_t sum = 0;
    // `sum` is the width used so far, with one blank glyph after each title. With the bar at (0,
    // 0), bevel 1, an 8 by 16 font and a first title of 4 letters, its box is (3, 3)-(35, 19),
    // `sum` becomes 40 and the next box starts at 43. Each menu hangs one pixel below the bar at
    // x1 + sum.
    for (const Menu& menu : menus) {
        auto length = static_cast<int16_t>(menu.title.size());
        Rect r;
        r.x1 = static_cast<int16_t>(x1 + b + sum + 2);
        r.y1 = static_cast<int16_t>(y1 + b + 2);
        r.x2 = static_cast<int16_t>(r.x1 + length * gw);
        r.y2 = static_cast<int16_t>(y1 + b + gh + 2);
        m_titleRects.push_back(r);
        m_menus.push_back(std::make_unique<PullDownMenu>(
            Point { static_cast<int16_t>(x1 + sum), static_cast<int16_t>(y2 + 1) }, colours, bevelWidth, menu.items,
            context, textColour));
        m_titles.push_back(menu.title);
        sum = static_cast<int16_t>(sum + (length + 1) * gw);
    }
}

MenuBar::~MenuBar()
{
    // The open menu and its title go first, then the bar; the menus, all
    // hidden by then, are destroyed after.
    closeMenu();
    if (isVisible())
        MenuBar::hideWith(0);
}

void MenuBar::show()
{
    if (isVisible())
        return;
    BevelPanel::show();
    for (int16_t n = 1; n <= m_titleCount; ++n)
        drawTitleText(n);
}

void MenuBar::toggleTitle(int16_t n)
{
    const Rect& r = titleRect(n);
    input::PointerSuspended hidden;
    // The same call lights the title and restores it. It changes the letters' pixels too, so the
    // text is drawn again afterwards in its normal colour both times.
    interfaceColours().highlight(r.x1, r.y1, r.x2, r.y2, getSurface());
    drawTitleText(n);
}

void MenuBar::closeMenu()
{
    // Makes closing harmless when nothing is open, which callers rely on; without it, title 0
    // would be looked up.
    if (m_openMenu == 0)
        return;
    toggleTitle(m_openMenu);
    m_menus[static_cast<std::size_t>(m_openMenu - 1)]->hide();
    m_openMenu = 0;
}

void MenuBar::openMenu(int16_t n)
{
    // No other menu may be open here: its number would be lost, leaving its title lit and its menu
    // on the screen.
    toggleTitle(n);
    m_openMenu = n;
    m_menus[static_cast<std::size_t>(n - 1)]->show();
}

void MenuBar::drawTitleText(int16_t n)
{
    const Rect& r = titleRect(n);
    gfx::drawText(*getFont(), static_cast<int16_t>(r.x1 + 1), static_cast<int16_t>(r.y1 + 1),
                  static_cast<uint8_t>(shown(getTextColour())), m_titles[static_cast<std::size_t>(n - 1)].c_str(), getSurface());
}

bool MenuBar::handleLeftButton(const input::Event& event, EventResult& result)
{
    const int16_t x = event.x();
    const int16_t y = event.y();
    if (contains(x, y)) {
        for (int16_t k = 1; k <= m_titleCount; ++k) {
            if (!titleRect(k).contains(x, y))
                continue;
            // Further events on the title of the open menu change nothing, so holding the button
            // there neither closes nor redraws it.
            if (m_openMenu != k) {
                closeMenu();
                openMenu(k);
            }
            return true;
        }
        // On the bar beside the titles: the event ends here.
        return false;
    }
    if (m_openMenu != 0) {
        PullDownMenu& open = *m_menus[static_cast<std::size_t>(m_openMenu - 1)];
        if (open.contains(x, y)) {
            // Stays -1 when the pointer is inside the menu but on no item; a release there closes
            // the menu without a choice.
            int16_t under = -1;
            for (int16_t i = 0; i < open.getItemCount(); ++i) {
                if (open.itemRect(i).contains(x, y)) {
                    under = i;
                    break;
                }
            }
            if (under >= 0)
                open.select(under);
            if (event.leftReleased()) {
                // The choice is taken before closeMenu() sets m_openMenu to 0. Releasing on the
                // third item of menu 2 gives (2, 3).
                if (under >= 0)
                    result = EventResult::chosenItem(m_openMenu, static_cast<int16_t>(under + 1));
                closeMenu();
            }
            return true;
        }
    }
    closeMenu();
    return true;
}

EventResult MenuBar::handleEvent(const input::Event& event)
{
    EventResult result = EventResult::handled();
    if (event.isMouse()) {
        // A false return skips the right-button check below, so an open menu stays open.
        if (event.leftButton() && !handleLeftButton(event, result))
            return result;
        // A right-button release closes the menu, also when it comes in the
        // same poll as a left-button event.
        if (event.rightReleased())
            closeMenu();
        return result;
    }
    if (!event.isKey())
        return EventResult::ignored();

    // A number without a title is ignored: on a bar of 3 titles Alt+A leaves everything as it is,
    // though the key still counts as handled.
    auto reopen = [this](int16_t n) {
        if (n < 1 || n > m_titleCount)
            return;
        closeMenu();
        openMenu(n);
    };
    // The letters belong to positions, not to the titles' text, so a change in the order of the
    // menus given to the constructor needs a change here.
    switch (event.keyCode()) {
    case platform::key::AltF: reopen(1); return result;
    case platform::key::AltB: reopen(2); return result;
    case platform::key::AltC: reopen(3); return result;
    case platform::key::AltA: reopen(4); return result;
    case platform::key::AltM: reopen(5); return result;
    default: break;
    }
    // The remaining keys act on the open menu only.
    if (m_openMenu == 0)
        return EventResult::ignored();
    PullDownMenu& open = *m_menus[static_cast<std::size_t>(m_openMenu - 1)];
    switch (event.keyCode()) {
    case platform::key::Esc: closeMenu(); return result;
    case platform::key::Enter:
        // Enter in a menu without items only closes it.
        if (open.getItemCount() > 0)
            result = EventResult::chosenItem(m_openMenu, static_cast<int16_t>(open.getHighlighted() + 1));
        closeMenu();
        return result;
    case platform::key::Tab:
    // Right and Left wrap around: with 5 titles Right goes from 5 to 5 % 5 + 1 = 1, and Left from
    // 1 to 5.
    case platform::key::Right: reopen(static_cast<int16_t>(m_openMenu % m_titleCount + 1)); return result;
    case platform::key::Left:
        reopen(static_cast<int16_t>(m_openMenu == 1 ? m_titleCount : m_openMenu - 1));
        return result;
    // The number is passed on unchecked: Up on the first item asks for -1 and Down on the last for
    // the item count, so what happens at the ends is up to select().
    case platform::key::Up: open.select(static_cast<int16_t>(open.getHighlighted() - 1)); return result;
    case platform::key::Down: open.select(static_cast<int16_t>(open.getHighlighted() + 1)); return result;
    default: return EventResult::ignored();
    }
}

}  // namespace bp::ui
