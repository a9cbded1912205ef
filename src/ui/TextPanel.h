#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/Font.h"
#include "ui/BevelPanel.h"
#include "ui/Caption.h"
#include "ui/DrawContext.h"
#include "ui/Point.h"

namespace bp::ui {

// A BevelPanel with a one-line caption, placed by its alignments. The
// caption is an owned copy; the font is shared and must outlive the panel.
class TextPanel : public BevelPanel {
public:
    TextPanel(const Rect& rect, const Colours& colours, int16_t bevelWidth, bool saveUnder, const DrawContext& context,
              const Caption& caption);

    // Fill, raised border, then the caption (if any); nothing if visible.
    void show() override;

    const std::string& getCaption() const { return m_caption; }
    const gfx::Font* getFont() const { return m_font; }
    int16_t getTextColour() const { return m_textColour; }
    // Top-left pixel of the caption as `show` places it.
    Point captionPosition() const;
    DrawContext context() const { return DrawContext { getSurface(), m_font }; }

private:
    std::string m_caption {};
    const gfx::Font* m_font { nullptr };
    int16_t m_textColour { 1 };
    HAlign m_hAlign { HAlign::Centre };
    VAlign m_vAlign { VAlign::Centre };
};

}  // namespace bp::ui
