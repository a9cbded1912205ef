#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "gfx/Font.h"
#include "gfx/Palette.h"
#include "gfx/Surface.h"
#include "ui/Dialog.h"
#include "ui/TextPanel.h"

namespace bp::sprite {

// The modal editor of one palette entry: its red, green and blue components
// (0-63 each) are stepped by -10, -1, +1 and +10 with buttons or keys, and
// every change goes into the colour table at once, so the colour changes live
// wherever it is shown, the dialog's own swatch included. OK writes the
// components into the palette given (the document's); Cancel, Esc or a close
// request put the old colour back into the colour table and leave the palette
// alone. The palette must outlive the editor.
class ColourEditor : public ui::Dialog {
public:
    // Built with the buttons OK and Cancel; the components start from the low
    // six bits of the palette's entry `colourIndex`, red active.
    ColourEditor(const ui::Rect& rect, const ui::Colours& colours, int16_t bevelWidth, const ui::DrawContext& context,
                 const ui::Caption& caption, int16_t margin, gfx::Palette palette, uint8_t colourIndex);
    ~ColourEditor() override;

    // The dialog, the labels, Reset, the step buttons, the swatch and the
    // values, with the active component's label sunken.
    void show() override;
    // The controls go with the dialog; then the screen under it is put back.
    void hideWith(int16_t colour) override;
    // OK and Cancel as in every dialog (OK writes the palette, Cancel puts the
    // colour back), then the labels, Reset and the step buttons by the left
    // button, and the keys: PgUp, Up, Down and PgDn step, Alt+R resets, R, G
    // and B (either case) choose the component.
    ui::EventResult handleEvent(const input::Event& event) override;

    // Label i: 0 "Red", 1 "Green", 2 "Blue".
    const ui::TextPanel& label(int16_t i) const { return *m_labels[static_cast<std::size_t>(i)]; }
    // Step button n: "-10", "-1", "+1", "+10".
    const ui::TextPanel& stepButton(int16_t n) const { return *m_stepButtons[static_cast<std::size_t>(n)]; }
    const ui::TextPanel& resetButton() const { return *m_resetButton; }
    // Component i as it is now, and as it was when the editor was built.
    int16_t component(int16_t i) const { return m_rgb[static_cast<std::size_t>(i)]; }
    int16_t originalComponent(int16_t i) const { return m_originalRgb[static_cast<std::size_t>(i)]; }
    int16_t activeComponent() const { return m_activeComponent; }
    uint8_t colourIndex() const { return m_colourIndex; }
    // Where the value of component i is written, and the swatch's corners.
    void valuePosition(int16_t i, int16_t& x, int16_t& y) const;
    ui::Rect swatchRect() const;

private:
    // The three values in `colour`: the text colour draws them, the face
    // colour takes them away again (text sets only its glyphs' pixels).
    void drawValues(int16_t colour) const;
    void eraseValues() const { drawValues(getColour()); }
    void drawValues() const { drawValues(getTextColour()); }
    void programColour() const;
    // Changes the active component by step button n's amount, kept in 0-63,
    // with the values redrawn and the colour table programmed.
    void stepComponent(int16_t n);
    void resetColour();
    void chooseComponent(int16_t i);
    // A left-button event on a push button: sunken while held over it, raised
    // elsewhere; true when the button went up over it.
    static bool pushed(ui::TextPanel& button, const input::Event& event);

    std::array<std::unique_ptr<ui::TextPanel>, 3> m_labels {};
    std::unique_ptr<ui::TextPanel> m_resetButton {};
    std::array<std::unique_ptr<ui::TextPanel>, 4> m_stepButtons {};
    std::array<int16_t, 3> m_rgb {};
    std::array<int16_t, 3> m_originalRgb {};
    gfx::Palette m_targetPalette { nullptr };
    int16_t m_activeComponent { 0 };
    uint8_t m_colourIndex { 0 };
};

}  // namespace bp::sprite
