/*
 * Decides what a key press means to a program that expects PC keyboard codes. decide() turns the
 * key position into a scan code through a table built at compile time, then sorts the press:
 * function, editing and keypad keys and the Ctrl and left Alt combinations are settled at once,
 * while ordinary printable keys return AwaitText with what is needed to finish them later.
 * KeyAssembler completes those through withCharacter() when their text arrives. The order of the
 * tests in decide() matters, because earlier cases take keys away from later ones. Everything here
 * is stateless.
 */
#include "platform/window/KeyMapper.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/KeyCodes.h"
#include "platform/TextConsole.h"
#include "platform/UsKeyboard.h"
#include "platform/window/KeyPosition.h"

namespace bp::platform {

namespace {

constexpr KeyMapper::Decision emit(uint16_t value)
{
    return KeyMapper::Decision { KeyMapper::Action::Emit, value, 0, 0, 0, false };
}

constexpr KeyMapper::Decision ignore() { return KeyMapper::Decision {}; }

// Scan codes by key position.
constexpr std::array<uint8_t, 232> makeScanTable()
{
    // Positions not filled in below stay 0, which callers read as a key without a scan code.
    std::array<uint8_t, 232> t {};
    // The loops rely on KeyPosition numbering the letters, the digits 1 to 9 then 0, and F1 to F10
    // without gaps.
    for (int i = 0; i < 26; ++i)
        t[static_cast<std::size_t>(KeyPosition::A + i)] = kUsLetterScans[i];
    for (int i = 0; i < 10; ++i)  // 1..9, 0
        t[static_cast<std::size_t>(KeyPosition::Digit1 + i)] = static_cast<uint8_t>(0x02 + i);
    // Several positions share a scan code on purpose: Home and Keypad7 are both 0x47, and both
    // Enter keys are 0x1C. The table therefore cannot be turned round to find a position from a
    // scan code.
    const std::pair<int, uint8_t> kOthers[] = {
        { KeyPosition::Return, 0x1C },       { KeyPosition::Escape, 0x01 },      { KeyPosition::Backspace, 0x0E },
        { KeyPosition::Tab, 0x0F },          { KeyPosition::Space, 0x39 },       { KeyPosition::Minus, 0x0C },
        { KeyPosition::Equals, 0x0D },       { KeyPosition::LeftBracket, 0x1A }, { KeyPosition::RightBracket, 0x1B },
        { KeyPosition::Backslash, 0x2B },    { KeyPosition::NonUsHash, 0x2B },   { KeyPosition::Semicolon, 0x27 },
        { KeyPosition::Apostrophe, 0x28 },   { KeyPosition::Grave, 0x29 },       { KeyPosition::Comma, 0x33 },
        { KeyPosition::Period, 0x34 },       { KeyPosition::Slash, 0x35 },       { KeyPosition::CapsLock, 0x3A },
        { KeyPosition::F11, 0x57 },          { KeyPosition::F12, 0x58 },         { KeyPosition::PrintScreen, 0x37 },
        { KeyPosition::ScrollLock, 0x46 },   { KeyPosition::Pause, 0x45 },       { KeyPosition::Insert, 0x52 },
        { KeyPosition::Home, 0x47 },         { KeyPosition::PageUp, 0x49 },      { KeyPosition::Delete, 0x53 },
        { KeyPosition::End, 0x4F },          { KeyPosition::PageDown, 0x51 },    { KeyPosition::Right, 0x4D },
        { KeyPosition::Left, 0x4B },         { KeyPosition::Down, 0x50 },        { KeyPosition::Up, 0x48 },
        { KeyPosition::NumLock, 0x45 }, { KeyPosition::KeypadDivide, 0x35 },   { KeyPosition::KeypadMultiply, 0x37 },
        { KeyPosition::KeypadMinus, 0x4A },     { KeyPosition::KeypadPlus, 0x4E },     { KeyPosition::KeypadEnter, 0x1C },
        { KeyPosition::Keypad1, 0x4F },         { KeyPosition::Keypad2, 0x50 },        { KeyPosition::Keypad3, 0x51 },
        { KeyPosition::Keypad4, 0x4B },         { KeyPosition::Keypad5, 0x4C },        { KeyPosition::Keypad6, 0x4D },
        { KeyPosition::Keypad7, 0x47 },         { KeyPosition::Keypad8, 0x48 },        { KeyPosition::Keypad9, 0x49 },
        { KeyPosition::Keypad0, 0x52 },         { KeyPosition::KeypadPeriod, 0x53 },   { KeyPosition::NonUsBackslash, 0x56 },
        { KeyPosition::LeftCtrl, 0x1D },        { KeyPosition::LeftShift, 0x2A },      { KeyPosition::LeftAlt, 0x38 },
        { KeyPosition::RightCtrl, 0x1D },        { KeyPosition::RightShift, 0x36 },      { KeyPosition::RightAlt, 0x38 },
    };
    for (const auto& [position, scan] : kOthers)
        t[static_cast<std::size_t>(position)] = scan;
    for (int i = 0; i < 10; ++i)
        t[static_cast<std::size_t>(KeyPosition::F1 + i)] = static_cast<uint8_t>(0x3B + i);
    return t;
}

// Being constexpr, the table is filled during compilation, and a position outside its 232 entries
// would stop the build.
constexpr std::array<uint8_t, 232> kScanTable = makeScanTable();

// Function keys F1..F12: plain, Shift, Ctrl, Alt.
constexpr uint16_t functionKey(int index, const KeyModifiers& m)
{
    bool alt = m.leftAlt || m.rightAlt;
    if (index < 10) {
        // Alt wins over Ctrl, and Ctrl over Shift. Shift+F3 has index 2, so its scan code is 0x54
        // + 2 = 0x56.
        int base = alt ? 0x68 : m.ctrl ? 0x5E : m.shift ? 0x54 : 0x3B;
        return keyCode(static_cast<uint8_t>(base + index), 0);
    }
    // F11 and F12 have their own ranges, two codes for each modifier: Ctrl+F12 has index 11 and
    // gives 0x89 + 11 - 10 = 0x8A.
    int base = alt ? 0x8B : m.ctrl ? 0x89 : m.shift ? 0x87 : 0x85;
    return keyCode(static_cast<uint8_t>(base + index - 10), 0);
}

// The grey navigation keys, also the keypad's without Num Lock. Ctrl gives
// the codes of the plain keyboard service where it has one; Alt gives none.
KeyMapper::Decision navigationKey(uint8_t scan, const KeyModifiers& m)
{
    if (m.leftAlt || m.rightAlt)
        return ignore();
    // Shift makes no difference here; a shifted arrow gives the plain arrow's code.
    if (!m.ctrl)
        return emit(keyCode(scan, 0));
    switch (scan) {
    case 0x4B:
        return emit(key::CtrlLeft);
    case 0x4D:
        return emit(key::CtrlRight);
    case 0x47:
        return emit(key::CtrlHome);
    case 0x4F:
        return emit(key::CtrlEnd);
    case 0x49:
        return emit(key::CtrlPgUp);
    case 0x51:
        return emit(key::CtrlPgDn);
    // Up, Down, Insert and Delete end here, so with Ctrl they give no code.
    default:
        return ignore();
    }
}

// Uppercase and shifted characters of a US keyboard, used only when the
// window system gives no text for a press.
char32_t usShifted(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    // The bound must come before the narrowing to char: U+0131 would otherwise be cut to 0x31 and
    // taken for '1'.
    if (c < 128) {
        auto at = kUsPlain.find(static_cast<char>(c));
        if (at != std::string_view::npos)
            return static_cast<char32_t>(kUsShifted[at]);
    }
    return c;
}

// Ctrl with a printable key: letters give 1..26, a few punctuation keys their
// control characters, the rest nothing.
KeyMapper::Decision ctrlKey(uint8_t scan, char32_t c)
{
    // Ctrl+C, for example, keeps the scan code of its key and gets character 3.
    if (c >= 'a' && c <= 'z')
        return emit(keyCode(scan, static_cast<uint8_t>(c - 'a' + 1)));
    switch (c) {
    case '[':
        return emit(keyCode(scan, 0x1B));
    case ']':
        return emit(keyCode(scan, 0x1D));
    case '\\':
        return emit(keyCode(scan, 0x1C));
    case '-':
        return emit(keyCode(scan, 0x1F));
    case '2':
        return emit(key::Ctrl2);
    case '6':
        return emit(keyCode(scan, 0x1E));
    default:
        return ignore();
    }
}

// Alt with a printable key: character 0. Letters take the scan code of the
// key that carries the letter on a US keyboard, so that Alt+X means Alt+X
// on every layout; the digit row has its own Alt codes.
KeyMapper::Decision altKey(int position, uint8_t scan, char32_t c)
{
    // The digit row is recognised by position, whatever the layout types there: the key 1 gives
    // 0x78 and the key 0, nine places on, gives 0x81.
    if (position >= KeyPosition::Digit1 && position <= KeyPosition::Digit0)
        return emit(keyCode(static_cast<uint8_t>(0x78 + (position - KeyPosition::Digit1)), 0));
    if (position == KeyPosition::Minus)
        return emit(key::AltMinus);
    if (position == KeyPosition::Equals)
        return emit(key::AltEquals);
    // On a French layout the key at the US Q position types 'a', so Alt with it gives the scan
    // code of A, not of Q.
    if (c >= 'a' && c <= 'z')
        return emit(keyCode(KeyMapper::usScanForCharacter(c), 0));
    if (scan == 0)
        return ignore();
    return emit(keyCode(scan, 0));
}

bool printable(char32_t character) { return character >= 0x20 && character != 0x7F; }

}  // namespace

uint8_t KeyMapper::scanCode(int position)
{
    // Positions come from outside, so they are checked before they index the table; out of range
    // reads as no scan code.
    if (position < 0 || position >= static_cast<int>(kScanTable.size()))
        return 0;
    return kScanTable[static_cast<std::size_t>(position)];
}

bool KeyMapper::isModifier(int position)
{
    // The first test needs the Ctrl, Shift, Alt and system keys of both sides to be numbered in
    // one run. Modifiers do have scan codes in the table, so a nonzero scanCode() does not mean
    // that a press gives a code.
    return (position >= KeyPosition::LeftCtrl && position <= KeyPosition::RightSystem) ||
           position == KeyPosition::CapsLock || position == KeyPosition::NumLock ||
           position == KeyPosition::ScrollLock || position == KeyPosition::ModeSwitch;
}

KeyMapper::WindowCommand KeyMapper::windowCommand(const KeyStroke& key)
{
    const bool alt = key.modifiers.leftAlt || key.modifiers.rightAlt;
    const bool ctrl = key.modifiers.ctrl;
    // The tests for the other modifier leave Ctrl+Alt+Enter and Ctrl+Alt+F5 to the program. Ask
    // this before decide(), which knows nothing of window commands and would turn Ctrl+F5 into an
    // ordinary function key code.
    if ((key.position == KeyPosition::Return || key.position == KeyPosition::KeypadEnter) && alt && !ctrl)
        return WindowCommand::ToggleFullScreen;
    if (key.position == KeyPosition::F5 && ctrl && !alt)
        return WindowCommand::Screenshot;
    return WindowCommand::ForTheProgram;
}

KeyMapper::Decision KeyMapper::decide(const KeyStroke& stroke)
{
    const KeyModifiers& m = stroke.modifiers;
    const bool alt = m.leftAlt || m.rightAlt;
    const int sc = stroke.position;
    const uint8_t scan = scanCode(sc);

    if (sc >= KeyPosition::F1 && sc <= KeyPosition::F10)
        return emit(functionKey(sc - KeyPosition::F1, m));
    if (sc == KeyPosition::F11 || sc == KeyPosition::F12)
        return emit(functionKey(10 + sc - KeyPosition::F11, m));

    switch (sc) {
    case KeyPosition::Escape:
        return emit(alt ? key::AltEsc : key::Esc);
    case KeyPosition::Backspace:
        return emit(alt ? key::AltBackspace : m.ctrl ? key::CtrlBackspace : key::Backspace);
    case KeyPosition::Tab:
        if (alt || m.ctrl)
            return ignore();
        return emit(m.shift ? key::ShiftTab : key::Tab);
    case KeyPosition::Return:
    case KeyPosition::KeypadEnter:
        if (alt)
            return ignore();
        return emit(m.ctrl ? key::CtrlEnter : key::Enter);
    case KeyPosition::Space:
        // Space is complete under every modifier and does not wait for text.
        return emit(key::Space);
    case KeyPosition::Insert:
    case KeyPosition::Delete:
    case KeyPosition::Home:
    case KeyPosition::End:
    case KeyPosition::PageUp:
    case KeyPosition::PageDown:
    case KeyPosition::Left:
    case KeyPosition::Right:
    case KeyPosition::Up:
    case KeyPosition::Down:
        return navigationKey(scan, m);
    case KeyPosition::KeypadMinus:
        // The keypad's operators are settled here without waiting for text, so the layout has no
        // say in them; KeyAssembler discards the text that follows.
        return alt ? ignore() : emit(key::KeypadMinus);
    case KeyPosition::KeypadPlus:
        return alt ? ignore() : emit(key::KeypadPlus);
    case KeyPosition::KeypadMultiply:
        return alt ? ignore() : emit(key::KeypadStar);
    case KeyPosition::KeypadDivide:
        return alt ? ignore() : emit(key::KeypadSlash);
    default:
        break;
    }

    // The keypad's digits and point: characters with Num Lock (Shift inverts
    // it), navigation keys without.
    if (sc >= KeyPosition::Keypad1 && sc <= KeyPosition::KeypadPeriod) {
        // The inequality acts as an exclusive or: Num Lock or Shift alone gives digits, both
        // together give navigation. Keypad7 with Num Lock becomes scan 0x47 with '7' (0x37), that
        // is 0x4737.
        if (m.numLock != m.shift && !m.ctrl && !alt) {
            char c = sc == KeyPosition::KeypadPeriod ? '.'
                     : sc == KeyPosition::Keypad0    ? '0'
                                                  : static_cast<char>('1' + (sc - KeyPosition::Keypad1));
            return emit(keyCode(scan, static_cast<uint8_t>(c)));
        }
        // The middle key has no navigation meaning.
        if (sc == KeyPosition::Keypad5)
            return ignore();
        return navigationKey(scan, m);
    }

    if (!printable(stroke.character) || scan == 0)
        return ignore();

    const char32_t character = stroke.character;
    // This has to come before the single-modifier tests, or Ctrl+Alt would be treated as plain
    // Ctrl.
    if (m.ctrl && alt)
        return ignore();
    if (m.ctrl)
        return ctrlKey(scan, character);
    // Left Alt is settled now; right Alt goes on, because only the text can tell Alt from AltGr.
    if (m.leftAlt)
        return altKey(sc, scan, character);

    Decision d;
    d.action = Action::AwaitText;
    d.scan = scan;
    d.keyCharacter = character;
    // Caps Lock counts for a to z alone and cancels out with Shift: both together give 'a', while
    // Caps Lock with '1' stays '1'.
    bool upper = m.shift != (m.capsLock && character >= 'a' && character <= 'z');
    d.fallback = unicodeToCp437(upper ? usShifted(character) : character);
    if (m.rightAlt) {
        d.altCandidate = true;
        // Both outcomes travel in the decision: this Alt code is used if the text equals
        // keyCharacter, and the scan code is paired with the text if it does not.
        d.code = altKey(sc, scan, character).code;
    }
    return d;
}

uint16_t KeyMapper::withCharacter(uint8_t scan, char32_t character)
{
    uint8_t c = unicodeToCp437(character);
    if (c == 0)
        return 0;
    return keyCode(scan, c);
}

uint8_t KeyMapper::unicodeToCp437(char32_t character)
{
    if (character >= 0x20 && character < 0x7F)
        return static_cast<uint8_t>(character);
    if (character < 0x20)
        return 0;
    // The upper half is searched by converting each byte back to Unicode, so both directions share
    // one table. U+00E9 is found at 0x82.
    for (int b = 0x80; b <= 0xFF; ++b) {
        if (cp437ToUnicode(static_cast<uint8_t>(b)) == character)
            return static_cast<uint8_t>(b);
    }
    return 0;
}

uint8_t KeyMapper::usScanForCharacter(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        c = c - 'A' + 'a';
    if (c >= 'a' && c <= 'z')
        return kScanTable[static_cast<std::size_t>(KeyPosition::A + static_cast<int>(c - 'a'))];
    if (c == ' ')
        return 0x39;
    if (c < 128) {
        auto ch = static_cast<char>(c);
        auto at = kUsPlain.find(ch);
        // The three US strings run in parallel, so one index serves them all: '1' is found among
        // the plain characters and '!' among the shifted, and both lead to the same scan code.
        if (at == std::string_view::npos)
            at = kUsShifted.find(ch);
        if (at != std::string_view::npos)
            return kUsPunctuationScans[at];
    }
    return 0;
}

}  // namespace bp::platform
