#include "platform/web/PageKeys.h"

#include <utility>

#include "platform/UsKeyboard.h"
#include "platform/window/KeyPosition.h"

namespace bp::platform {

namespace {

// KeyboardEvent.code names of the keys the program tells apart, beside the
// letters, digits, F1..F12 and the keypad's digits (counted below).
constexpr std::pair<std::string_view, int> kNamed[] = {
    { "Enter", KeyPosition::Return },
    { "Escape", KeyPosition::Escape },
    { "Backspace", KeyPosition::Backspace },
    { "Tab", KeyPosition::Tab },
    { "Space", KeyPosition::Space },
    { "Minus", KeyPosition::Minus },
    { "Equal", KeyPosition::Equals },
    { "BracketLeft", KeyPosition::LeftBracket },
    { "BracketRight", KeyPosition::RightBracket },
    { "Backslash", KeyPosition::Backslash },
    { "Semicolon", KeyPosition::Semicolon },
    { "Quote", KeyPosition::Apostrophe },
    { "Backquote", KeyPosition::Grave },
    { "Comma", KeyPosition::Comma },
    { "Period", KeyPosition::Period },
    { "Slash", KeyPosition::Slash },
    { "CapsLock", KeyPosition::CapsLock },
    { "PrintScreen", KeyPosition::PrintScreen },
    { "ScrollLock", KeyPosition::ScrollLock },
    { "Pause", KeyPosition::Pause },
    { "Insert", KeyPosition::Insert },
    { "Home", KeyPosition::Home },
    { "PageUp", KeyPosition::PageUp },
    { "Delete", KeyPosition::Delete },
    { "End", KeyPosition::End },
    { "PageDown", KeyPosition::PageDown },
    { "ArrowRight", KeyPosition::Right },
    { "ArrowLeft", KeyPosition::Left },
    { "ArrowDown", KeyPosition::Down },
    { "ArrowUp", KeyPosition::Up },
    { "NumLock", KeyPosition::NumLock },
    { "NumpadDivide", KeyPosition::KeypadDivide },
    { "NumpadMultiply", KeyPosition::KeypadMultiply },
    { "NumpadSubtract", KeyPosition::KeypadMinus },
    { "NumpadAdd", KeyPosition::KeypadPlus },
    { "NumpadEnter", KeyPosition::KeypadEnter },
    { "Numpad0", KeyPosition::Keypad0 },
    { "NumpadDecimal", KeyPosition::KeypadPeriod },
    { "IntlBackslash", KeyPosition::NonUsBackslash },
    { "ControlLeft", KeyPosition::LeftCtrl },
    { "ShiftLeft", KeyPosition::LeftShift },
    { "AltLeft", KeyPosition::LeftAlt },
    { "MetaLeft", KeyPosition::LeftSystem },
    { "ControlRight", KeyPosition::RightCtrl },
    { "ShiftRight", KeyPosition::RightShift },
    { "AltRight", KeyPosition::RightAlt },
    { "MetaRight", KeyPosition::RightSystem },
};

// The number after a prefix ("F12" -> 12), or -1 when `code` is not prefix
// and one or two digits.
int numberAfter(std::string_view code, std::string_view prefix)
{
    if (code.size() <= prefix.size() || code.size() > prefix.size() + 2 || code.substr(0, prefix.size()) != prefix)
        return -1;
    int n = 0;
    for (char c : code.substr(prefix.size())) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

char32_t lowerAscii(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// The unshifted character of the key at `position` on a US keyboard; 0 for
// the keys that type none.
char32_t usCharacter(int position)
{
    if (position >= KeyPosition::A && position <= KeyPosition::Z)
        return static_cast<char32_t>('a' + (position - KeyPosition::A));
    if (position == KeyPosition::Space)
        return U' ';
    if (position < KeyPosition::Minus || position > KeyPosition::Slash)
        return 0;
    const uint8_t scan = KeyMapper::scanCode(position);
    for (std::size_t i = 0; i < kUsPlain.size(); ++i)
        if (kUsPunctuationScans[i] == scan)
            return static_cast<char32_t>(kUsPlain[i]);
    return 0;
}

}  // namespace

PageKeys::Press PageKeys::press(std::string_view code, char32_t typed, char32_t own, int modifiers)
{
    Press p;
    const int position = positionOf(code);
    const bool altGraph = (modifiers & kAltGraph) != 0;
    const bool alt = (modifiers & kAlt) != 0;
    // Some systems report AltGr as Ctrl and Alt held together with it: that
    // is AltGr alone, as the desktop window sees it.
    const bool ctrl = (modifiers & kCtrl) != 0 && !(altGraph && alt);
    const bool leftAlt = alt && !altGraph;
    if (position == KeyPosition::F5 && ctrl && !leftAlt) {
        p.screenshot = true;
        return p;
    }
    // Text goes with the press unless Ctrl or Alt make it a command; a key the
    // program does not tell apart (one of an on-screen keyboard) gives only
    // its text.
    p.text = typed != 0 && !ctrl && !leftAlt;
    if (position == 0)
        return p;
    p.stroke = true;
    p.key.position = position;
    p.key.character = keyCharacter(position, typed, own, modifiers);
    p.key.modifiers.shift = (modifiers & kShift) != 0;
    p.key.modifiers.ctrl = ctrl;
    p.key.modifiers.leftAlt = leftAlt;
    p.key.modifiers.rightAlt = altGraph;
    p.key.modifiers.numLock = (modifiers & kNumLock) != 0;
    p.key.modifiers.capsLock = (modifiers & kCapsLock) != 0;
    return p;
}

int PageKeys::positionOf(std::string_view code)
{
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return KeyPosition::A + (code[3] - 'A');
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '1' && code[5] <= '9')
        return KeyPosition::Digit1 + (code[5] - '1');
    if (code == "Digit0")
        return KeyPosition::Digit0;
    if (const int f = numberAfter(code, "F"); f >= 1 && f <= 12)
        return KeyPosition::F1 + (f - 1);
    if (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '1' && code[6] <= '9')
        return KeyPosition::Keypad1 + (code[6] - '1');
    for (const auto& [name, usage] : kNamed)
        if (name == code)
            return usage;
    return 0;
}

char32_t PageKeys::keyCharacter(int position, char32_t typed, char32_t own, int modifiers)
{
    // The digit row gives its digits also where the layout puts other
    // characters there without Shift.
    if (position >= KeyPosition::Digit1 && position <= KeyPosition::Digit9)
        return static_cast<char32_t>('1' + (position - KeyPosition::Digit1));
    if (position == KeyPosition::Digit0)
        return U'0';
    const bool inTable = position > 0 && position < static_cast<int>(m_learned.size());
    const bool ascii = typed < 0x80;
    // Without Shift and AltGr the typed character is the key's own (Caps Lock
    // changes only letters, and only ASCII ones can be made small again).
    if (typed != 0 && (modifiers & (kShift | kAltGraph)) == 0 && ((modifiers & kCapsLock) == 0 || ascii)) {
        const char32_t character = lowerAscii(typed);
        if (inTable)
            m_learned[static_cast<std::size_t>(position)] = character;
        return character;
    }
    if (own != 0)
        return lowerAscii(own);
    // A key that types nothing (a dead key) has no character; letters keep
    // theirs, for the systems that give none with Ctrl held.
    if (typed == 0)
        return position >= KeyPosition::A && position <= KeyPosition::Z ? usCharacter(position) : 0;
    if (inTable && m_learned[static_cast<std::size_t>(position)] != 0)
        return m_learned[static_cast<std::size_t>(position)];
    // Shift changes no more than the case of a letter.
    if ((modifiers & kAltGraph) == 0 && typed >= 'A' && typed <= 'Z')
        return lowerAscii(typed);
    return usCharacter(position);
}

}  // namespace bp::platform
