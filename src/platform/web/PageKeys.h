#pragma once

#include <string_view>

#include "platform/window/KeyMapper.h"

namespace bp::platform {

// The page's keyboard events in the terms of the shared key mapping: the key's
// place from KeyboardEvent.code as a KeyPosition number, its own character
// from the one KeyboardEvent.key types (the page passes that on only when the
// key types exactly one character), and the modifiers the event says are held.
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

    static Press press(std::string_view code, char32_t typed, int modifiers);
    // The KeyPosition of the key named by `code` ("KeyA", "Digit1", "Enter",
    // "Numpad7", "ShiftLeft"...); 0 for a key the program does not tell apart.
    static int positionOf(std::string_view code);
    // The key's own character, as a KeyStroke carries it: the typed one with
    // ASCII letters made small; without a typed character (a dead key, or
    // Ctrl held on some systems), the letter or digit of a US keyboard at that
    // position; 0 for the keys that type none.
    static char32_t keyCharacter(int position, char32_t typed);
};

}  // namespace bp::platform
