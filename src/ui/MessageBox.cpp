#include "ui/MessageBox.h"

#include <algorithm>

#include "ui/Dialog.h"

namespace bp::ui {

DialogResult messageBox(std::string_view text, Buttons buttons, gfx::Surface surface, const gfx::Font* font,
                        int16_t textColour, OnClose onClose)
{
    int16_t gw = font->glyphWidth;
    int16_t gh = font->glyphHeight;
    // The widest box that stays on the screen is 298 pixels inside its
    // margins (x from 1 to 319); a longer message is cut to fit rather than
    // drawn off the screen.
    constexpr int16_t kWidest = 298;
    auto fits = static_cast<std::size_t>((kWidest - 20) / gw);
    text = text.substr(0, std::min(text.size(), fits));
    auto width = static_cast<int16_t>(static_cast<int16_t>(text.size()) * gw + 20);
    auto least = static_cast<int16_t>((6 * gw + 10) * 4);
    width = std::max(width, least);
    Dialog box(Rect { static_cast<int16_t>(150 - width / 2), static_cast<int16_t>(90 - gh),
                      static_cast<int16_t>(170 + width / 2), static_cast<int16_t>(110 + gh) },
               kWidgetColours, kBevelWidth, DrawContext { surface, font }, Caption { text, textColour }, buttons, 3);
    return box.run(onClose);
}

}  // namespace bp::ui
