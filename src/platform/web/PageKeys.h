#pragma once

#include <array>
#include <string_view>

#include "platform/window/KeyMapper.h"

namespace bp::platform {

// The page's keyboard events in the terms of the shared key mapping: the key's
// place from KeyboardEvent.code as a KeyPosition number, its own character
// (the one the user's layout puts on the key without Shift or AltGr, as the
// desktop window gets it from the window system) and the modifiers held.
// KeyboardEvent.key is the character with Shift and AltGr applied, so the
// key's own character is the typed one only when neither is held; with them
// it comes from the browser's keyboard map where there is one, else from this
// key's last press without them, and only as a last resort from a US
// keyboard at that place (for letters, the typed letter made small).
class PageKeys {
public:
    // The modifier bits of a page event (site/page.js makes them).
    static constexpr int kShift = 1;
    static constexpr int kCtrl = 2;
    static constexpr int kAlt = 4;
    static constexpr int kAltGraph = 8;
    static constexpr int kNumLock = 16;
    static constexpr int kCapsLock = 32;

    // What one keydown event makes.
    struct Press {
        bool screenshot { false };  // Ctrl+F5: the machine's screenshot, no key
        bool stroke { false };      // `key` goes to the key mapping
        KeyStroke key {};
        // The event's text belongs to the press (KeyAssembler pairs the two).
        bool text { false };
    };

    // `typed`: the character KeyboardEvent.key types (0: none, or more than
    // one); `own`: the key's character in the browser's keyboard map (0 where
    // the browser has no map).
    Press press(std::string_view code, char32_t typed, char32_t own, int modifiers);
    // The KeyPosition of the key named by `code` ("KeyA", "Digit1", "Enter",
    // "Numpad7", "ShiftLeft"...); 0 for a key the program does not tell apart.
    static int positionOf(std::string_view code);
    // The key's own character, as a KeyStroke carries it: the digit of a
    // digit-row key on every layout (as the desktop window has it), ASCII
    // letters small, 0 for the keys that type none.
    char32_t keyCharacter(int position, char32_t typed, char32_t own, int modifiers);

private:
    // The own character of each key position, as its presses without Shift,
    // AltGr and Caps Lock typed it.
    std::array<char32_t, 256> m_learned {};
};

}  // namespace bp::platform
