#pragma once

#include <cstdint>

namespace bp::ui {

// The push buttons of dialogs and message boxes, valued as their flags. They
// stand left to right as Yes, No, OK, Cancel.
enum class Button : int16_t {
    Yes = 1,
    OK = 2,
    No = 4,
    Cancel = 8,
};

// Which buttons a dialog has: Button::OK | Button::Cancel.
class Buttons {
public:
    constexpr Buttons() = default;
    // One button is a set of one.
    constexpr Buttons(Button button) : m_flags(static_cast<int16_t>(button)) {}

    constexpr bool has(Button button) const { return (m_flags & static_cast<int16_t>(button)) != 0; }
    constexpr bool empty() const { return m_flags == 0; }
    constexpr int16_t flags() const { return m_flags; }

    friend constexpr Buttons operator|(Buttons a, Buttons b) { return Buttons(static_cast<int16_t>(a.m_flags | b.m_flags)); }
    friend constexpr bool operator==(Buttons a, Buttons b) = default;

private:
    constexpr explicit Buttons(int16_t flags) : m_flags(flags) {}

    int16_t m_flags { 0 };
};

constexpr Buttons operator|(Button a, Button b) { return Buttons(a) | Buttons(b); }

// How a run of a dialog ended: the button chosen (the same values as the
// buttons' flags), or Closed when a request to close the program ended it
// (after the dialog took it as Esc).
enum class [[nodiscard]] DialogResult : int16_t {
    Yes = 1,
    OK = 2,
    No = 4,
    Cancel = 8,
    Closed = 16,
};

constexpr DialogResult resultOf(Button button) { return static_cast<DialogResult>(button); }

}  // namespace bp::ui
