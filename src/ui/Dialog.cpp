/*
 * Lays out a row of push buttons on a panel and turns mouse and key events into the button chosen.
 * The constructor packs the requested buttons from index 0, and drawing, hit tests and shortcuts
 * all walk that same order. run ties it together: it shows the box, lets runModal feed handleEvent
 * until something ends the loop, hides the box and converts the outcome.
 */
#include "ui/Dialog.h"

#include "platform/KeyCodes.h"
#include "ui/Modal.h"

namespace bp::ui {

namespace {

// The labels are padded to six characters, the text width the constructor allows for every button.
struct ButtonKind {
    Button button;
    const char* label;
};

// Left to right.
constexpr ButtonKind kButtonKinds[] {
    { Button::Yes, " Yes  " },
    { Button::No, "  No  " },
    { Button::OK, "  OK  " },
    { Button::Cancel, "Cancel" },
};

}  // namespace

Dialog::Dialog(const Rect& rect, const Colours& colours, int16_t bevelWidth, const DrawContext& context,
               const Caption& caption, Buttons buttons, int16_t margin)
    : TextPanel(rect, colours, bevelWidth, true, context,
                Caption { caption.text, caption.colour, HAlign::Centre, VAlign::Top })
    , m_buttonSet(buttons)
{
    // A dialog always has a way out: no buttons give OK.
    if (buttons.empty())
        buttons = Button::OK;
    // Labels, values and panels share one index, so entry i in each belongs to the same button,
    // with no gaps for those left out.
    std::array<const char*, 4> labels {};
    for (const ButtonKind& kind : kButtonKinds) {
        if (!buttons.has(kind.button))
            continue;
        labels[static_cast<std::size_t>(m_buttonCount)] = kind.label;
        m_buttonValues[static_cast<std::size_t>(m_buttonCount++)] = kind.button;
    }
    int16_t gw = context.font->glyphWidth;
    int16_t gh = context.font->glyphHeight;
    int16_t b = bevelWidth;
    // The fallback to OK above also keeps this from dividing by zero.
    auto spacing = static_cast<int16_t>((rect.x2 - rect.x1) / m_buttonCount);
    auto w = static_cast<int16_t>(6 * gw + 2 * b + 6);
    // Top and bottom lie gh + 2 * margin + b apart: a glyph height of 8, margin 4 and bevel 2 give
    // 18.
    auto top = static_cast<int16_t>(rect.y2 - 3 * margin - 2 * b - gh);
    auto bottom = static_cast<int16_t>(rect.y2 - margin - b);
    // Each button is centred in its equal share of the width. For a box from 0 to 200 with two
    // buttons, glyphs 8 wide and bevel 2, spacing is 100 and w 58, so the buttons start at 21 and
    // 121.
    auto left = static_cast<int16_t>(rect.x1 + spacing / 2 - w / 2);
    for (int16_t i = 0; i < m_buttonCount; ++i) {
        m_buttons[static_cast<std::size_t>(i)] = std::make_unique<TextPanel>(
            Rect { left, top, static_cast<int16_t>(left + w), bottom }, colours, bevelWidth, false, context,
            Caption { labels[static_cast<std::size_t>(i)], caption.colour });
        left = static_cast<int16_t>(left + spacing);
    }
}

Dialog::~Dialog()
{
    // The screen is put back here, while the buttons still exist; by the time a base destructor
    // runs they are gone and this override is no longer reached.
    if (isVisible())
        Dialog::hideWith(0);
}

void Dialog::show()
{
    // Without this, showing a visible dialog would draw the panel again on top of its buttons.
    if (isVisible())
        return;
    TextPanel::show();
    for (int16_t i = 0; i < m_buttonCount; ++i)
        m_buttons[static_cast<std::size_t>(i)]->show();
}

void Dialog::hideWith(int16_t colour)
{
    if (!isVisible())
        return;
    // The face colour only marks the buttons hidden; the pixels put back
    // below cover them anyway.
    for (int16_t i = 0; i < m_buttonCount; ++i)
        m_buttons[static_cast<std::size_t>(i)]->hideWith(getColour());
    TextPanel::hideWith(colour);
}

// A button sinks while the left button is held over it and rises when the pointer leaves. The
// choice is made on release, so letting go outside the buttons chooses nothing, and the event
// still counts as handled.
EventResult Dialog::handleEvent(const input::Event& event)
{
    if (event.isMouse() && event.leftButton()) {
        for (int16_t i = 0; i < m_buttonCount; ++i) {
            TextPanel& current = *m_buttons[static_cast<std::size_t>(i)];
            if (current.contains(event.x(), event.y())) {
                // The others are raised here because a release returns at once and would leave the
                // later ones unvisited.
                for (int16_t j = 0; j < m_buttonCount; ++j) {
                    if (j != i)
                        m_buttons[static_cast<std::size_t>(j)]->raise();
                }
                if (event.leftReleased()) {
                    current.raise();
                    return EventResult::chosenButton(m_buttonValues[static_cast<std::size_t>(i)]);
                }
                current.sink();
            } else {
                current.raise();
            }
        }
        return EventResult::handled();
    }
    if (event.isKey()) {
        // A shortcut counts only if its button is in this dialog; otherwise the key is reported as
        // ignored.
        auto present = [this](Button button) {
            for (int16_t i = 0; i < m_buttonCount; ++i) {
                if (m_buttonValues[static_cast<std::size_t>(i)] == button)
                    return EventResult::chosenButton(button);
            }
            return EventResult::ignored();
        };
        switch (event.keyCode()) {
        // Enter takes the leftmost button and Esc the rightmost: with Yes, No and Cancel they give
        // Yes and Cancel, and with a single button both give that one.
        case platform::key::Enter: return EventResult::chosenButton(m_buttonValues[0]);
        case platform::key::Esc:
            return EventResult::chosenButton(m_buttonValues[static_cast<std::size_t>(m_buttonCount - 1)]);
        case platform::key::AltY: return present(Button::Yes);
        case platform::key::AltN: return present(Button::No);
        case platform::key::AltO: return present(Button::OK);
        case platform::key::AltC: return present(Button::Cancel);
        default: return EventResult::ignored();
        }
    }
    return EventResult::ignored();
}

DialogResult Dialog::run(OnClose onClose)
{
    show();
    // The result is kept in a local so the box can be hidden before either return below. If it
    // carries no button, the last one stands in, the same answer as Esc.
    const EventResult result = runModal(*this, onClose);
    hide();
    if (result.closed())
        return DialogResult::Closed;
    // Every other end is a button's.
    return resultOf(result.button().value_or(m_buttonValues[static_cast<std::size_t>(m_buttonCount - 1)]));
}

}  // namespace bp::ui
