#pragma once

#include <cstdint>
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
    // `items` points at the first item string of this menu in the menu table;
    // the items run up to the next empty string. The table must outlive the
    // menu. (x, y) is the top-left corner.
    PullDownMenu(Point topLeft, const Colours& colours, int16_t bevelWidth, const char* const* items,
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
    const char* getItem(int16_t i) const { return m_items[i]; }

private:
    void drawItemText(int16_t i);

    const char* const* m_items { nullptr };
    int16_t m_itemCount { 0 };
    std::vector<Rect> m_itemRects {};
    int16_t m_highlighted { 0 };
};

}  // namespace bp::ui
