#pragma once

#include <cstdint>
#include <optional>

#include "ui/DialogButtons.h"

namespace bp::ui {

// What a widget made of one event. A modal step runs until its widget gives
// a result that ends it (a button, a menu choice, or the end of a wait), or
// until a request to close the program ends it.
class EventResult {
public:
    enum class Kind : uint8_t {
        Ignored,  // not the widget's event
        Handled,  // acted on; nothing chosen
        Button,   // a dialog's button chosen: button()
        Menu,     // a menu item chosen: menu(), item()
        Ended,    // the step is over with nothing to choose (a wait)
        Closed,   // a request to close the program ended the step
    };

    EventResult() = default;
    static EventResult ignored() { return EventResult(Kind::Ignored, 0, 0); }
    static EventResult handled() { return EventResult(Kind::Handled, 0, 0); }
    static EventResult chosenButton(Button button)
    {
        return EventResult(Kind::Button, static_cast<int16_t>(button), 0);
    }
    static EventResult chosenItem(int16_t menu, int16_t item) { return EventResult(Kind::Menu, menu, item); }
    static EventResult ended() { return EventResult(Kind::Ended, 0, 0); }
    static EventResult byClose() { return EventResult(Kind::Closed, 0, 0); }

    Kind kind() const { return m_kind; }
    // Whether the result ends a modal step.
    bool ends() const { return m_kind != Kind::Ignored && m_kind != Kind::Handled; }
    bool closed() const { return m_kind == Kind::Closed; }
    // The chosen button; none unless a button was chosen.
    std::optional<Button> button() const
    {
        return m_kind == Kind::Button ? std::optional<Button>(static_cast<Button>(m_first)) : std::nullopt;
    }
    // The chosen menu and item, both from 1; 0 unless an item was chosen.
    int16_t menu() const { return m_kind == Kind::Menu ? m_first : int16_t { 0 }; }
    int16_t item() const { return m_kind == Kind::Menu ? m_second : int16_t { 0 }; }

private:
    EventResult(Kind kind, int16_t first, int16_t second) : m_kind(kind), m_first(first), m_second(second) {}

    Kind m_kind { Kind::Ignored };
    int16_t m_first { 0 };
    int16_t m_second { 0 };
};

}  // namespace bp::ui
