#pragma once

#include <cstdint>

namespace bp::platform {

// Modifier keys held at a key press.
struct KeyModifiers {
    bool shift { false };
    bool ctrl { false };
    bool leftAlt { false };
    bool rightAlt { false };  // also the AltGr key of many layouts
    bool numLock { false };
    bool capsLock { false };
};

// One key press as the window system reports it: where the key is (a
// KeyPosition number) and the layout's character for it (the unshifted
// character of a printable key; 0 for the others: Enter, the arrows, F1...).
struct KeyStroke {
    int position { 0 };
    char32_t character { 0 };
    KeyModifiers modifiers {};
};

// Turns key presses into the 16-bit codes of the PC keyboard service: scan
// code * 256 + character code. Scan codes follow the key's position; the
// character of printable keys follows the user's layout, so it comes from the
// text the window system makes of the press (see KeyAssembler).
class KeyMapper {
public:
    enum class Action {
        Ignore,     // no code (modifier keys, keys the keyboard service drops)
        Emit,       // `code` is complete
        AwaitText,  // the character comes from the text of this press
    };

    struct Decision {
        Action action { Action::Ignore };
        // Emit: the key code. AwaitText with `altCandidate`: the Alt code to use
        // when the text turns out to be the key's own character.
        uint16_t code { 0 };
        uint8_t scan { 0 };          // AwaitText: scan code paired with the character
        char32_t keyCharacter { 0 }; // AwaitText: the layout's unshifted character
        uint8_t fallback { 0 };      // AwaitText: code-page-437 character when no text comes
        // Right Alt held: an Alt combination on layouts where it is Alt, a
        // character key (AltGr) where the text differs from the key's own.
        bool altCandidate { false };
    };

    // What the window itself does with a press, before the program sees it.
    enum class WindowCommand {
        ForTheProgram,     // the press is the program's
        ToggleFullScreen,  // Alt+Enter
        Screenshot,        // Ctrl+F5
    };

    // PC scan code (set 1) of the key at this position; 0 when it has none.
    static uint8_t scanCode(int position);
    // Shift, Ctrl, Alt, the system keys and the lock keys: they change other
    // keys and give no code of their own.
    static bool isModifier(int position);
    static WindowCommand windowCommand(const KeyStroke& key);
    static Decision decide(const KeyStroke& key);
    // The code of a printable key: `scan` with the code-page-437 form of the
    // character; 0 when code page 437 has no such character.
    static uint16_t withCharacter(uint8_t scan, char32_t character);
    // Code-page-437 byte for a Unicode character; 0 when there is none.
    static uint8_t unicodeToCp437(char32_t character);
    // Scan code of the key that types an ASCII character on a US keyboard; 0
    // when no key does.
    static uint8_t usScanForCharacter(char32_t character);
};

}  // namespace bp::platform
