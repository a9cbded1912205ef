/*
 * Translates key presses into 16-bit keyboard codes, with the scan code in the high byte and the
 * character in the low byte. decide() sorts a press by key position first and by the layout's
 * character afterwards, and either emits a code, ignores the key or asks to wait for the text the
 * window system delivers. For a press that waits, the decision carries the scan code and a
 * fallback character, and withCharacter() joins a scan code with a character into the final code.
 * The scan table is built at compile time and the functions keep no state between calls.
 */
#include "platform/sdl/KeyMapper.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <array>
#include <string_view>
#include <utility>

#include "platform/TextConsole.h"
#include "platform/UsKeyboard.h"

namespace bp::platform {

namespace {

// Scan 0x1C with character 0x0D gives 0x1C0D. A low byte of 0 marks a key without a character.
constexpr uint16_t code(uint8_t scan, uint8_t character) { return static_cast<uint16_t>((scan << 8) | character); }

// The values are given by position, so they must follow the order of Decision's fields. The zeros
// and false leave the parts used for awaited text empty.
constexpr KeyMapper::Decision emit(uint16_t value)
{
    return KeyMapper::Decision { KeyMapper::Action::Emit, value, 0, 0, 0, false };
}

constexpr KeyMapper::Decision ignore() { return KeyMapper::Decision {}; }

// Scan codes by key position, indexed by SDL scan code (USB usage numbers).
constexpr std::array<uint8_t, 232> makeScanTable()
{
    // Positions not filled in below stay 0, which scanCode() hands on as "no scan code".
    std::array<uint8_t, 232> t {};
    for (int i = 0; i < 26; ++i)
        t[static_cast<std::size_t>(SDL_SCANCODE_A + i)] = kUsLetterScans[i];
    // SDL numbers the row 1 to 9 and then 0, so the 0 key comes last and gets 0x02 + 9 = 0x0B.
    for (int i = 0; i < 10; ++i)  // 1..9, 0
        t[static_cast<std::size_t>(SDL_SCANCODE_1 + i)] = static_cast<uint8_t>(0x02 + i);
    // Several keys share a scan code, such as Return and keypad Enter (0x1C) or Home and keypad 7
    // (0x47). The scan code alone can't tell them apart, so decide() branches on the SDL code.
    const std::pair<int, uint8_t> kOthers[] = {
        { SDL_SCANCODE_RETURN, 0x1C },       { SDL_SCANCODE_ESCAPE, 0x01 },      { SDL_SCANCODE_BACKSPACE, 0x0E },
        { SDL_SCANCODE_TAB, 0x0F },          { SDL_SCANCODE_SPACE, 0x39 },       { SDL_SCANCODE_MINUS, 0x0C },
        { SDL_SCANCODE_EQUALS, 0x0D },       { SDL_SCANCODE_LEFTBRACKET, 0x1A }, { SDL_SCANCODE_RIGHTBRACKET, 0x1B },
        { SDL_SCANCODE_BACKSLASH, 0x2B },    { SDL_SCANCODE_NONUSHASH, 0x2B },   { SDL_SCANCODE_SEMICOLON, 0x27 },
        { SDL_SCANCODE_APOSTROPHE, 0x28 },   { SDL_SCANCODE_GRAVE, 0x29 },       { SDL_SCANCODE_COMMA, 0x33 },
        { SDL_SCANCODE_PERIOD, 0x34 },       { SDL_SCANCODE_SLASH, 0x35 },       { SDL_SCANCODE_CAPSLOCK, 0x3A },
        { SDL_SCANCODE_F11, 0x57 },          { SDL_SCANCODE_F12, 0x58 },         { SDL_SCANCODE_PRINTSCREEN, 0x37 },
        { SDL_SCANCODE_SCROLLLOCK, 0x46 },   { SDL_SCANCODE_PAUSE, 0x45 },       { SDL_SCANCODE_INSERT, 0x52 },
        { SDL_SCANCODE_HOME, 0x47 },         { SDL_SCANCODE_PAGEUP, 0x49 },      { SDL_SCANCODE_DELETE, 0x53 },
        { SDL_SCANCODE_END, 0x4F },          { SDL_SCANCODE_PAGEDOWN, 0x51 },    { SDL_SCANCODE_RIGHT, 0x4D },
        { SDL_SCANCODE_LEFT, 0x4B },         { SDL_SCANCODE_DOWN, 0x50 },        { SDL_SCANCODE_UP, 0x48 },
        { SDL_SCANCODE_NUMLOCKCLEAR, 0x45 }, { SDL_SCANCODE_KP_DIVIDE, 0x35 },   { SDL_SCANCODE_KP_MULTIPLY, 0x37 },
        { SDL_SCANCODE_KP_MINUS, 0x4A },     { SDL_SCANCODE_KP_PLUS, 0x4E },     { SDL_SCANCODE_KP_ENTER, 0x1C },
        { SDL_SCANCODE_KP_1, 0x4F },         { SDL_SCANCODE_KP_2, 0x50 },        { SDL_SCANCODE_KP_3, 0x51 },
        { SDL_SCANCODE_KP_4, 0x4B },         { SDL_SCANCODE_KP_5, 0x4C },        { SDL_SCANCODE_KP_6, 0x4D },
        { SDL_SCANCODE_KP_7, 0x47 },         { SDL_SCANCODE_KP_8, 0x48 },        { SDL_SCANCODE_KP_9, 0x49 },
        { SDL_SCANCODE_KP_0, 0x52 },         { SDL_SCANCODE_KP_PERIOD, 0x53 },   { SDL_SCANCODE_NONUSBACKSLASH, 0x56 },
        { SDL_SCANCODE_LCTRL, 0x1D },        { SDL_SCANCODE_LSHIFT, 0x2A },      { SDL_SCANCODE_LALT, 0x38 },
        { SDL_SCANCODE_RCTRL, 0x1D },        { SDL_SCANCODE_RSHIFT, 0x36 },      { SDL_SCANCODE_RALT, 0x38 },
    };
    for (const auto& [sdl, scan] : kOthers)
        t[static_cast<std::size_t>(sdl)] = scan;
    // F1 to F10 run from 0x3B to 0x44. F11 and F12 do not continue that run and stand in the list
    // above.
    for (int i = 0; i < 10; ++i)
        t[static_cast<std::size_t>(SDL_SCANCODE_F1 + i)] = static_cast<uint8_t>(0x3B + i);
    return t;
}

// Being constexpr, the table makes an index past its end in makeScanTable() a compile error.
constexpr std::array<uint8_t, 232> kScanTable = makeScanTable();

// Function keys F1..F12: plain, Shift, Ctrl, Alt.
constexpr uint16_t functionKey(int index, const KeyModifiers& m)
{
    // Alt wins over Ctrl, and Ctrl over Shift. Shift+F5 has index 4 and gives 0x54 + 4, so 0x5800;
    // Ctrl+F12 has index 11 and gives 0x89 + 1, so 0x8A00.
    bool alt = m.leftAlt || m.rightAlt;
    if (index < 10) {
        int base = alt ? 0x68 : m.ctrl ? 0x5E : m.shift ? 0x54 : 0x3B;
        return code(static_cast<uint8_t>(base + index), 0);
    }
    int base = alt ? 0x8B : m.ctrl ? 0x89 : m.shift ? 0x87 : 0x85;
    return code(static_cast<uint8_t>(base + index - 10), 0);
}

// The grey navigation keys, also the keypad's without Num Lock. Ctrl gives
// the codes of the plain keyboard service where it has one; Alt gives none.
KeyMapper::Decision navigationKey(uint8_t scan, const KeyModifiers& m)
{
    if (m.leftAlt || m.rightAlt)
        return ignore();
    // Shift is not looked at, so Shift+Left gives the same 0x4B00 as Left.
    if (!m.ctrl)
        return emit(code(scan, 0));
    switch (scan) {
    case 0x4B:
        return emit(0x7300);
    case 0x4D:
        return emit(0x7400);
    case 0x47:
        return emit(0x7700);
    case 0x4F:
        return emit(0x7500);
    case 0x49:
        return emit(0x8400);
    case 0x51:
        return emit(0x7600);
    // Up, Down, Insert and Delete end here when Ctrl is held.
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
    // The range check must come before the narrowing to char: U+0131 would otherwise shrink to
    // 0x31 and pass for the digit 1. Both strings share one index, so their characters must stay
    // in step.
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
    // The character comes from the layout but the scan code from the key pressed, unlike Alt,
    // which looks up the US key. Ctrl+C gives character 3.
    if (c >= 'a' && c <= 'z')
        return emit(code(scan, static_cast<uint8_t>(c - 'a' + 1)));
    switch (c) {
    case '[':
        return emit(code(scan, 0x1B));
    case ']':
        return emit(code(scan, 0x1D));
    case '\\':
        return emit(code(scan, 0x1C));
    case '-':
        return emit(code(scan, 0x1F));
    case '2':
        // The control character here is 0, so the code is told from others by its scan byte alone.
        return emit(0x0300);
    case '6':
        return emit(code(scan, 0x1E));
    default:
        return ignore();
    }
}

// Alt with a printable key: character 0. Letters take the scan code of the
// key that carries the letter on a US keyboard, so that Alt+X means Alt+X
// on every layout; the digit row has its own Alt codes.
KeyMapper::Decision altKey(int scancode, uint8_t scan, char32_t c)
{
    // The digit row is matched by position, whatever characters the layout puts there: 1 gives
    // 0x7800 and 0 gives 0x8100.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
        return emit(code(static_cast<uint8_t>(0x78 + (scancode - SDL_SCANCODE_1)), 0));
    if (scancode == SDL_SCANCODE_MINUS)
        return emit(0x8200);
    if (scancode == SDL_SCANCODE_EQUALS)
        return emit(0x8300);
    if (c >= 'a' && c <= 'z')
        return emit(code(KeyMapper::usScanForCharacter(c), 0));
    if (scan == 0)
        return ignore();
    return emit(code(scan, 0));
}

// SDL sets the mask bit in key codes of keys that have no character, such as the arrows. The other
// tests drop control characters such as Return (0x0D) and Delete (0x7F).
bool printableKeycode(int32_t keycode)
{
    return keycode >= 0x20 && keycode != 0x7F && (keycode & SDLK_SCANCODE_MASK) == 0;
}

}  // namespace

uint8_t KeyMapper::scanCode(int sdlScancode)
{
    if (sdlScancode < 0 || sdlScancode >= static_cast<int>(kScanTable.size()))
        return 0;
    return kScanTable[static_cast<std::size_t>(sdlScancode)];
}

// The eight keys from left Ctrl to right GUI have consecutive SDL codes, so one range covers them;
// the lock keys and Mode lie outside it.
bool KeyMapper::isModifier(int sdlScancode)
{
    return (sdlScancode >= SDL_SCANCODE_LCTRL && sdlScancode <= SDL_SCANCODE_RGUI) ||
           sdlScancode == SDL_SCANCODE_CAPSLOCK || sdlScancode == SDL_SCANCODE_NUMLOCKCLEAR ||
           sdlScancode == SDL_SCANCODE_SCROLLLOCK || sdlScancode == SDL_SCANCODE_MODE;
}

// The order of the tests matters: keys with fixed codes are settled by position first, so only the
// keypad's digits and point and the printable keys reach the later steps.
KeyMapper::Decision KeyMapper::decide(const KeyStroke& key)
{
    const KeyModifiers& m = key.modifiers;
    const bool alt = m.leftAlt || m.rightAlt;
    const int sc = key.scancode;
    const uint8_t scan = scanCode(sc);

    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
        return emit(functionKey(sc - SDL_SCANCODE_F1, m));
    if (sc == SDL_SCANCODE_F11 || sc == SDL_SCANCODE_F12)
        return emit(functionKey(10 + sc - SDL_SCANCODE_F11, m));

    switch (sc) {
    case SDL_SCANCODE_ESCAPE:
        return emit(alt ? 0x0100 : 0x011B);
    case SDL_SCANCODE_BACKSPACE:
        // Alt is tested first, so Ctrl+Alt+Backspace gives the Alt code.
        return emit(alt ? 0x0E00 : m.ctrl ? 0x0E7F : 0x0E08);
    case SDL_SCANCODE_TAB:
        if (alt || m.ctrl)
            return ignore();
        return emit(m.shift ? 0x0F00 : 0x0F09);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        if (alt)
            return ignore();
        return emit(m.ctrl ? 0x1C0A : 0x1C0D);
    // Space gives the same code under every modifier and never waits for text.
    case SDL_SCANCODE_SPACE:
        return emit(0x3920);
    case SDL_SCANCODE_INSERT:
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_HOME:
    case SDL_SCANCODE_END:
    case SDL_SCANCODE_PAGEUP:
    case SDL_SCANCODE_PAGEDOWN:
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_DOWN:
        return navigationKey(scan, m);
    // The keypad's operators carry their own characters, so they need no text: 0x4A2D is scan 0x4A
    // with '-'.
    case SDL_SCANCODE_KP_MINUS:
        return alt ? ignore() : emit(0x4A2D);
    case SDL_SCANCODE_KP_PLUS:
        return alt ? ignore() : emit(0x4E2B);
    case SDL_SCANCODE_KP_MULTIPLY:
        return alt ? ignore() : emit(0x372A);
    case SDL_SCANCODE_KP_DIVIDE:
        return alt ? ignore() : emit(0x352F);
    default:
        break;
    }

    // The keypad's digits and point: characters with Num Lock (Shift inverts
    // it), navigation keys without.
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_PERIOD) {
        // Shift and Num Lock cancel each other. Ctrl or Alt leads to the navigation branch even
        // with Num Lock on, so Ctrl+keypad 7 gives 0x7700 like Ctrl+Home.
        if (m.numLock != m.shift && !m.ctrl && !alt) {
            char c = sc == SDL_SCANCODE_KP_PERIOD ? '.'
                     : sc == SDL_SCANCODE_KP_0    ? '0'
                                                  : static_cast<char>('1' + (sc - SDL_SCANCODE_KP_1));
            return emit(code(scan, static_cast<uint8_t>(c)));
        }
        // Without this test the middle key, which has no navigation meaning, would emit 0x4C00.
        if (sc == SDL_SCANCODE_KP_5)
            return ignore();
        return navigationKey(scan, m);
    }

    if (!printableKeycode(key.keycode) || scan == 0)
        return ignore();

    auto character = static_cast<char32_t>(key.keycode);
    if (m.ctrl && alt)
        return ignore();
    if (m.ctrl)
        return ctrlKey(scan, character);
    // Only left Alt is final here. Right Alt may be AltGr and type a character, so it goes on to
    // wait for text.
    if (m.leftAlt)
        return altKey(sc, scan, character);

    Decision d;
    d.action = Action::AwaitText;
    d.scan = scan;
    d.keyCharacter = character;
    // Caps Lock affects only a to z and is undone by Shift: both together give 'a', while Caps
    // Lock leaves '1' alone.
    bool upper = m.shift != (m.capsLock && character >= 'a' && character <= 'z');
    // The fallback is 0 when code page 437 lacks the character.
    d.fallback = unicodeToCp437(upper ? usShifted(character) : character);
    // The Alt code travels along with the awaited text, so that the press can still count as Alt.
    if (m.rightAlt) {
        d.altCandidate = true;
        d.code = altKey(sc, scan, character).code;
    }
    return d;
}

// Returns 0 when code page 437 has no such character. 'é' on scan 0x12 becomes 0x82 and gives
// 0x1282.
uint16_t KeyMapper::withCharacter(uint8_t scan, char32_t character)
{
    uint8_t c = unicodeToCp437(character);
    if (c == 0)
        return 0;
    return code(scan, c);
}

uint8_t KeyMapper::unicodeToCp437(char32_t character)
{
    if (character >= 0x20 && character < 0x7F)
        return static_cast<uint8_t>(character);
    if (character < 0x20)
        return 0;
    // Searches the decoding function for a match, so both directions agree; the lowest byte wins
    // if two match. The counter is an int because a uint8_t would wrap after 0xFF and never end
    // the loop.
    for (int b = 0x80; b <= 0xFF; ++b) {
        if (cp437ToUnicode(static_cast<uint8_t>(b)) == character)
            return static_cast<uint8_t>(b);
    }
    return 0;
}

// Upper and lower case give the same key, as do both characters of a punctuation key, since one
// index serves both strings and the scan list. Returns 0 for a character a US keyboard lacks.
uint8_t KeyMapper::usScanForCharacter(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        c = c - 'A' + 'a';
    if (c >= 'a' && c <= 'z')
        return kScanTable[static_cast<std::size_t>(SDL_SCANCODE_A + static_cast<int>(c - 'a'))];
    if (c == ' ')
        return 0x39;
    if (c < 128) {
        auto ch = static_cast<char>(c);
        auto at = kUsPlain.find(ch);
        if (at == std::string_view::npos)
            at = kUsShifted.find(ch);
        if (at != std::string_view::npos)
            return kUsPunctuationScans[at];
    }
    return 0;
}

}  // namespace bp::platform
