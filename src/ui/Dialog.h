#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "ui/DialogButtons.h"
#include "ui/Modal.h"
#include "ui/TextPanel.h"

namespace bp::ui {

// A modal box: a raised panel with save-under, its caption centred at the
// top, and a row of up to four push buttons (Yes, No, OK, Cancel, in that
// order from left to right, those given) along its bottom. `run` shows it,
// polls input until a button is chosen, hides it (putting the screen back)
// and says which. It can be run any number of times.
class Dialog : public TextPanel {
public:
    // The caption's text and colour (also the buttons' label colour); it
    // stands centred at the top. margin sets the buttons' distance from the
    // bottom edge and their height. No buttons give a single OK button.
    Dialog(const Rect& rect, const Colours& colours, int16_t bevelWidth, const DrawContext& context,
           const Caption& caption, Buttons buttons, int16_t margin);
    ~Dialog() override;

    void show() override;
    // The buttons go with the dialog, so that the next show draws them again;
    // then the saved pixels are put back.
    void hideWith(int16_t colour) override;
    // One polled event: the chosen button, or nothing chosen yet.
    EventResult handleEvent(const input::Event& event) override;
    // Show, poll until a button is chosen, hide; returns the button, or
    // Closed when a close request ended the run (unless it is ignored).
    virtual DialogResult run(OnClose onClose = OnClose::Ends);

    int16_t getButtonCount() const { return m_buttonCount; }
    Buttons getButtons() const { return m_buttonSet; }
    // Button i from the left, 0 <= i < getButtonCount().
    const TextPanel& getButton(int16_t i) const { return *m_buttons[static_cast<std::size_t>(i)]; }
    Button getButtonValue(int16_t i) const { return m_buttonValues[static_cast<std::size_t>(i)]; }

private:
    std::array<std::unique_ptr<TextPanel>, 4> m_buttons {};
    std::array<Button, 4> m_buttonValues {};
    Buttons m_buttonSet {};
    int16_t m_buttonCount { 0 };
};

}  // namespace bp::ui
