/*
 * Edits the red, green and blue of one palette entry and shows each change at once through the
 * colour table. The constructor copies the entry twice, into m_rgb to be changed and m_originalRgb
 * to go back to. Steps and resets touch only m_rgb and the colour table; the palette itself is
 * written when the base dialog reports OK. The digits on screen must be erased before m_rgb
 * changes, because erasing means drawing the same digits again in the face colour.
 */
#include "sprite/ColourEditor.h"

#include <algorithm>
#include <string>

#include "gfx/Primitives.h"
#include "platform/KeyCodes.h"
#include "input/Mouse.h"
#include "ui/InterfaceColours.h"

namespace bp::sprite {

namespace {

constexpr const char* kLabelCaptions[3] { "Red", "Green", "Blue" };
constexpr const char* kStepCaptions[4] { "-10", "-1", "+1", "+10" };
// What each step button adds; the keys PgDn, Down, Up and PgUp do the same.
constexpr int16_t kSteps[4] { -10, -1, 1, 10 };
// Index n stands for the same step in kStepCaptions, kSteps and here, so the three arrays must
// keep one order.
constexpr uint16_t kStepKeys[4] { platform::key::PgDn, platform::key::Down, platform::key::Up, platform::key::PgUp };
constexpr int16_t kMaxComponent = 63;

}  // namespace

ColourEditor::ColourEditor(const ui::Rect& rect, const ui::Colours& colours, int16_t bevelWidth,
                           const ui::DrawContext& context, const ui::Caption& caption, int16_t margin,
                           gfx::Palette palette, uint8_t colourIndex)
    : Dialog(rect, colours, bevelWidth, context, caption, ui::Button::OK | ui::Button::Cancel, margin)
    , m_targetPalette(palette)
    , m_colourIndex(colourIndex)
{
    // Offsets count from the dialog's top left corner. With rect.x1 at 10 and `left` at 25, a
    // panel runs from x 35 to 85.
    auto control = [&](int16_t left, int16_t top, const char* text) {
        return std::make_unique<ui::TextPanel>(
            ui::Rect { static_cast<int16_t>(rect.x1 + left), static_cast<int16_t>(rect.y1 + top),
                       static_cast<int16_t>(rect.x1 + left + 50), static_cast<int16_t>(rect.y1 + top + 16) },
            colours, bevelWidth, false, context, ui::Caption { text, caption.colour });
    };
    for (int16_t i = 0; i < 3; ++i)
        m_labels[static_cast<std::size_t>(i)] =
            control(25, static_cast<int16_t>(20 * i + 25), kLabelCaptions[static_cast<std::size_t>(i)]);
    for (int16_t n = 0; n < 4; ++n)
        m_stepButtons[static_cast<std::size_t>(n)] =
            control(static_cast<int16_t>(55 * n + 25), 85, kStepCaptions[static_cast<std::size_t>(n)]);
    m_resetButton = control(110, 110, "Reset");
    // An entry takes three bytes in a row, so entry 5 is read from bytes 15, 16 and 17.
    for (std::size_t i = 0; i < 3; ++i) {
        // Only the low six bits are a colour table value.
        m_rgb[i] = static_cast<int16_t>(m_targetPalette[m_colourIndex * 3 + i] & 0x3F);
        m_originalRgb[i] = m_rgb[i];
    }
}

// The labels and buttons still exist here, but would be gone by the time the base destructor runs,
// so the hiding has to happen now.
ColourEditor::~ColourEditor()
{
    if (isVisible())
        ColourEditor::hideWith(0);
}

void ColourEditor::show()
{
    if (isVisible())
        return;
    Dialog::show();
    for (auto& label : m_labels)
        label->show();
    m_resetButton->show();
    for (auto& button : m_stepButtons)
        button->show();
    const ui::Rect swatch = swatchRect();
    {
        input::PointerSuspended hidden;
        // The swatch is filled with the edited entry itself, so later changes to the colour table
        // recolour it without drawing it again.
        gfx::fillRect(swatch.x1, swatch.y1, swatch.x2, swatch.y2, m_colourIndex, getSurface());
    }
    drawValues();
    m_labels[static_cast<std::size_t>(m_activeComponent)]->sink();
}

void ColourEditor::hideWith(int16_t colour)
{
    // Makes a second call harmless, and the destructor relies on the same state to skip a dialog
    // already hidden.
    if (!isVisible())
        return;
    for (auto& label : m_labels)
        label->hideWith(getColour());
    m_resetButton->hideWith(getColour());
    for (auto& button : m_stepButtons)
        button->hideWith(getColour());
    Dialog::hideWith(colour);
}

// The values stand 30, 50 and 70 below the dialog's top, each 5 below the top of its label.
void ColourEditor::valuePosition(int16_t i, int16_t& x, int16_t& y) const
{
    x = static_cast<int16_t>(x1() + 110);
    y = static_cast<int16_t>(y1() + 20 * i + 30);
}

ui::Rect ColourEditor::swatchRect() const
{
    return ui::Rect { static_cast<int16_t>(x1() + 175), static_cast<int16_t>(y1() + 25),
                      static_cast<int16_t>(x1() + 245), static_cast<int16_t>(y1() + 81) };
}

void ColourEditor::drawValues(int16_t colour) const
{
    input::PointerSuspended hidden;
    for (int16_t i = 0; i < 3; ++i) {
        int16_t x = 0, y = 0;
        valuePosition(i, x, y);
        const std::string text = std::to_string(m_rgb[static_cast<std::size_t>(i)]);
        gfx::drawText(*getFont(), x, y, static_cast<uint8_t>(ui::shown(colour)), text.c_str(), getSurface());
    }
}

// The casts lose nothing: the constructor masks the components to six bits and stepComponent
// clamps them to 0-63.
void ColourEditor::programColour() const
{
    gfx::setDacColour(m_colourIndex, static_cast<uint8_t>(m_rgb[0]), static_cast<uint8_t>(m_rgb[1]),
                      static_cast<uint8_t>(m_rgb[2]));
}

void ColourEditor::stepComponent(int16_t n)
{
    eraseValues();
    int16_t& value = m_rgb[static_cast<std::size_t>(m_activeComponent)];
    // At the limits a step is cut short: 60 + 10 gives 63 and 5 - 10 gives 0. The opposite step
    // then does not lead back, as 63 - 10 is 53.
    value = std::clamp(static_cast<int16_t>(value + kSteps[static_cast<std::size_t>(n)]), int16_t { 0 },
                       kMaxComponent);
    programColour();
    drawValues();
}

void ColourEditor::resetColour()
{
    eraseValues();
    // All three components go back, not just the active one.
    m_rgb = m_originalRgb;
    drawValues();
    programColour();
}

void ColourEditor::chooseComponent(int16_t i)
{
    for (int16_t j = 0; j < 3; ++j)
        if (j != i)
            m_labels[static_cast<std::size_t>(j)]->raise();
    m_labels[static_cast<std::size_t>(i)]->sink();
    // stepComponent reads this index, so the sunken label and the component being stepped must
    // change together.
    m_activeComponent = i;
}

bool ColourEditor::pushed(ui::TextPanel& button, const input::Event& event)
{
    // Leaving the button while holding raises it again, and a release outside it returns false, so
    // the user can back out of a press.
    if (!button.contains(event.x(), event.y())) {
        button.raise();
        return false;
    }
    if (event.leftReleased()) {
        button.raise();
        return true;
    }
    button.sink();
    return false;
}

ui::EventResult ColourEditor::handleEvent(const input::Event& event)
{
    // The base dialog sees the event first, so its OK and Cancel are dealt with before any control
    // of this class.
    const ui::EventResult result = Dialog::handleEvent(event);
    if (result.button() == ui::Button::OK) {
        for (std::size_t i = 0; i < 3; ++i)
            m_targetPalette[m_colourIndex * 3 + i] = static_cast<uint8_t>(m_rgb[i]);
    } else if (result.button() == ui::Button::Cancel) {
        resetColour();
    }
    // Once the dialog is ending, the event must not also reach the labels or step buttons.
    if (result.ends())
        return result;

    if (event.isMouse() && event.leftButton()) {
        for (int16_t i = 0; i < 3; ++i)
            if (m_labels[static_cast<std::size_t>(i)]->contains(event.x(), event.y()))
                chooseComponent(i);
        if (pushed(*m_resetButton, event))
            resetColour();
        // Each button is given the event, even when another one was hit, because that is how a
        // button the pointer has left gets raised.
        for (int16_t n = 0; n < 4; ++n)
            if (pushed(*m_stepButtons[static_cast<std::size_t>(n)], event))
                stepComponent(n);
        // A left-button event counts as handled even where it hit no control.
        return ui::EventResult::handled();
    }
    if (!event.isKey())
        return result;

    const uint16_t code = event.keyCode();
    for (int16_t n = 0; n < 4; ++n) {
        if (code == kStepKeys[static_cast<std::size_t>(n)]) {
            stepComponent(n);
            return ui::EventResult::handled();
        }
    }
    // Tested before the letters below, so Alt+R resets and cannot choose red.
    if (code == platform::key::AltR) {
        resetColour();
        return ui::EventResult::handled();
    }
    // The letters by their character, whatever key of the layout gives it.
    switch (platform::keyCharacter(code)) {
    case 'R': case 'r': chooseComponent(0); return ui::EventResult::handled();
    case 'G': case 'g': chooseComponent(1); return ui::EventResult::handled();
    case 'B': case 'b': chooseComponent(2); return ui::EventResult::handled();
    default: return ui::EventResult::ignored();
    }
}

}  // namespace bp::sprite
