#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/Menu.h"
#include "ui/PullDownMenu.h"
#include "ui/Rect.h"
#include "ui/TextPanel.h"

namespace bp::ui {

// The top line of the screen: a raised panel holding the menu titles, each
// with its pull-down menu. It turns mouse and key events into a choice of
// (menu, item), both from 1, in the order of the menus given.
class MenuBar : public TextPanel {
public:
    MenuBar(const Rect& rect, const Colours& colours, int16_t bevelWidth, const std::vector<Menu>& menus,
            const DrawContext& context, int16_t textColour);
    ~MenuBar() override;

    // Panel, border and titles. The titles are drawn without hiding the
    // pointer: the bar is shown only while the pointer is out of the way.
    void show() override;

    // Invert title n's box (n from 1) and redraw its text.
    void toggleTitle(int16_t n);
    // Un-highlight the open title, hide its menu, openMenu = 0; nothing when
    // no menu is open.
    void closeMenu();
    // Handle one polled event; the result holds the (menu, item) chosen, if any.
    EventResult handleEvent(const input::Event& event) override;

    // Number of the open menu from 1, 0 when none is open.
    int16_t getOpenMenu() const { return m_openMenu; }
    int16_t getTitleCount() const { return m_titleCount; }
    const std::string& getTitle(int16_t n) const { return m_titles[static_cast<std::size_t>(n - 1)]; }
    // Menu n and title n's box, n from 1.
    const PullDownMenu& getMenu(int16_t n) const { return *m_menus[static_cast<std::size_t>(n - 1)]; }
    const Rect& titleRect(int16_t n) const { return m_titleRects[static_cast<std::size_t>(n - 1)]; }

private:
    void openMenu(int16_t n);
    // The left-button part of handleEvent; false when the event ends there
    // (a press on the bar beside the titles).
    bool handleLeftButton(const input::Event& event, EventResult& result);
    void drawTitleText(int16_t n);

    std::vector<std::string> m_titles {};
    int16_t m_titleCount { 0 };
    std::vector<std::unique_ptr<PullDownMenu>> m_menus {};
    std::vector<Rect> m_titleRects {};
    int16_t m_openMenu { 0 };
};

}  // namespace bp::ui
