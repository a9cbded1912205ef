#include "ui/Dialog.h"

#include "input/Events.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "ui/LeftButton.h"

namespace bp::ui {

namespace {

struct ButtonKind {
    int16_t flag;
    const char* label;
};

// Left to right.
constexpr ButtonKind kButtonKinds[] {
    { button::Yes, " Yes  " },
    { button::No, "  No  " },
    { button::OK, "  OK  " },
    { button::Cancel, "Cancel" },
};

}  // namespace

Dialog::Dialog(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour, int16_t lightColour,
               int16_t darkColour, gfx::Surface surface, const gfx::Font* font, std::string_view caption,
               int16_t textColour, int16_t buttonFlags, int16_t margin, int16_t bevelWidth)
    : TextPanel(x1, y1, x2, y2, colour, lightColour, darkColour, 1, surface, caption, font, textColour, align::Centre,
                align::Top, bevelWidth)
    , m_buttonFlags(buttonFlags)
{
    // A dialog always has a way out: flags naming no button give OK.
    int16_t flags = buttonFlags;
    if ((flags & (button::Yes | button::No | button::OK | button::Cancel)) == 0)
        flags = button::OK;
    std::array<const char*, 4> labels {};
    for (const ButtonKind& kind : kButtonKinds) {
        if ((flags & kind.flag) == 0)
            continue;
        labels[static_cast<std::size_t>(m_buttonCount)] = kind.label;
        m_buttonValues[static_cast<std::size_t>(m_buttonCount++)] = kind.flag;
    }
    int16_t gw = font->glyphWidth;
    int16_t gh = font->glyphHeight;
    int16_t b = bevelWidth;
    auto spacing = static_cast<int16_t>((x2 - x1) / m_buttonCount);
    auto w = static_cast<int16_t>(6 * gw + 2 * b + 6);
    auto top = static_cast<int16_t>(y2 - 3 * margin - 2 * b - gh);
    auto bottom = static_cast<int16_t>(y2 - margin - b);
    auto left = static_cast<int16_t>(x1 + spacing / 2 - w / 2);
    for (int16_t i = 0; i < m_buttonCount; ++i) {
        m_buttons[static_cast<std::size_t>(i)] =
            std::make_unique<TextPanel>(left, top, static_cast<int16_t>(left + w), bottom, colour, lightColour,
                                        darkColour, 0, surface, labels[static_cast<std::size_t>(i)], font, textColour, align::Centre,
                                        align::Centre, bevelWidth);
        left = static_cast<int16_t>(left + spacing);
    }
}

Dialog::~Dialog()
{
    if (m_visible != 0)
        Dialog::hideWith(0);
}

void Dialog::show()
{
    if (m_visible != 0)
        return;
    TextPanel::show();
    for (int16_t i = 0; i < m_buttonCount; ++i)
        m_buttons[static_cast<std::size_t>(i)]->show();
}

void Dialog::hideWith(int16_t colour)
{
    if (m_visible == 0)
        return;
    // The face colour only marks the buttons hidden; the pixels put back
    // below cover them anyway.
    for (int16_t i = 0; i < m_buttonCount; ++i)
        m_buttons[static_cast<std::size_t>(i)]->hideWith(m_colour);
    TextPanel::hideWith(colour);
}

int16_t Dialog::handleEvent(uint16_t kind, uint16_t state)
{
    if ((kind & input::kMouseEvent) != 0 && (state & kLeftButtonEvent) != 0) {
        int16_t x = 0;
        int16_t y = 0;
        input::mouse().position(x, y);
        for (int16_t i = 0; i < m_buttonCount; ++i) {
            TextPanel& current = *m_buttons[static_cast<std::size_t>(i)];
            if (current.contains(x, y)) {
                for (int16_t j = 0; j < m_buttonCount; ++j) {
                    if (j != i)
                        m_buttons[static_cast<std::size_t>(j)]->raise();
                }
                if ((state & input::mouse_bits::LeftReleased) != 0) {
                    current.raise();
                    return m_buttonValues[static_cast<std::size_t>(i)];
                }
                current.sink();
            } else {
                current.raise();
            }
        }
        return 0;
    }
    if ((kind & input::kKeyEvent) != 0) {
        auto present = [this](int16_t flag) -> int16_t {
            for (int16_t i = 0; i < m_buttonCount; ++i) {
                if (m_buttonValues[static_cast<std::size_t>(i)] == flag)
                    return flag;
            }
            return 0;
        };
        switch (state) {
        case input::key::Enter: return m_buttonValues[0];
        case input::key::Esc: return m_buttonValues[static_cast<std::size_t>(m_buttonCount - 1)];
        case 0x1500: return present(button::Yes);     // Alt+Y
        case 0x3100: return present(button::No);      // Alt+N
        case 0x1800: return present(button::OK);      // Alt+O
        case input::key::AltC: return present(button::Cancel);
        default: return 0;
        }
    }
    return 0;
}

int16_t Dialog::run()
{
    show();
    int16_t result = 0;
    while (result == 0) {
        uint16_t kind = 0;
        uint16_t state = 0;
        input::pollInput(input::deviceMask, kind, state);
        result = handleEvent(kind, state);
    }
    hide();
    return result;
}

}  // namespace bp::ui
