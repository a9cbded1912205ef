#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/Rect.h"
#include "ui/TextPanel.h"

namespace bp::ui {

// A raised box of menu items below a title of the menu bar, sized to its
// items. It saves the pixels it covers when shown and puts them back when
// hidden. Exactly one item is highlighted (shown inverted) while it is shown;
// a menu always opens with its first item highlighted.
class PullDownMenu : public TextPanel {
public:
    // The items top to bottom; topLeft is the top-left corner.
    PullDownMenu(Point topLeft, const Colours& colours, int16_t bevelWidth, std::vector<std::string> items,
                 const DrawContext& context, int16_t textColour);

    // Save-under, fill, raised border, items, first item highlighted.
    void show() override;

    // Invert item i's box and redraw its text (pointer hidden).
    void toggleItem(int16_t i);
    // Move the highlight to item i; below 0 means the last, past the end the first.
    void select(int16_t i);

    int16_t getItemCount() const { return m_itemCount; }
    const Rect& itemRect(int16_t i) const { return m_itemRects[static_cast<std::size_t>(i)]; }
    int16_t getHighlighted() const { return m_highlighted; }
    const std::string& getItem(int16_t i) const { return m_items[static_cast<std::size_t>(i)]; }

private:
    void drawItemText(int16_t i);

    std::vector<std::string> m_items {};
    int16_t m_itemCount { 0 };
    std::vector<Rect> m_itemRects {};
    int16_t m_highlighted { 0 };
};

}  // namespace bp::ui
