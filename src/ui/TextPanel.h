#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/Font.h"
#include "ui/BevelPanel.h"

namespace bp::ui {

// Caption alignments; any other value centres.
namespace align {
constexpr int16_t Centre = 0;
constexpr int16_t Left = 1;    // horizontal
constexpr int16_t Right = 2;   // horizontal
constexpr int16_t Top = 1;     // vertical
constexpr int16_t Bottom = 2;  // vertical
}  // namespace align

// A BevelPanel with a one-line caption, placed by hAlign (1 left, 2 right,
// else centred) and vAlign (1 top, 2 bottom, else centred). The caption is
// an owned copy; the font is shared and must outlive the panel.
class TextPanel : public BevelPanel {
public:
    TextPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour, int16_t lightColour, int16_t darkColour,
              int16_t saveUnder, gfx::Surface surface, std::string_view caption, const gfx::Font* font,
              int16_t textColour, int16_t hAlign, int16_t vAlign, int16_t bevelWidth);

    // Fill, raised border, then the caption (if any); nothing if visible.
    void show() override;

    const std::string& getCaption() const { return m_caption; }
    const gfx::Font* getFont() const { return m_font; }
    int16_t getTextColour() const { return m_textColour; }
    // Top-left pixel of the caption as `show` places it.
    void captionPosition(int16_t& x, int16_t& y) const;

protected:
    std::string m_caption {};
    const gfx::Font* m_font { nullptr };
    int16_t m_textColour { 1 };
    int16_t m_hAlign { 0 };
    int16_t m_vAlign { 0 };
};

}  // namespace bp::ui
