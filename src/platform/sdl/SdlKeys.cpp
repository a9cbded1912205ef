/*
 * Turns an SDL key event's data into the program's own key stroke: a position, a character and the
 * modifiers. The position is SDL's scan code passed on unchanged, so no lookup happens while the
 * program runs. What makes this valid is a table of pairs compared at compile time, which stops
 * the build if the two numberings ever differ for a listed key. The character is filled in only
 * for keys that have one.
 */
#include "platform/sdl/SdlKeys.h"

#include "platform/window/KeyPosition.h"

namespace bp::platform {

namespace {

// SDL packs the modifiers into one bit mask. Shift and Ctrl each merge their left and right keys,
// because their masks hold both bits. The Alt keys stay apart, since right Alt can act as AltGr
// and type characters where left Alt does not.
KeyModifiers modifiersOf(uint16_t mod)
{
    KeyModifiers m;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.leftAlt = (mod & KMOD_LALT) != 0;
    m.rightAlt = (mod & KMOD_RALT) != 0;
    m.numLock = (mod & KMOD_NUM) != 0;
    m.capsLock = (mod & KMOD_CAPS) != 0;
    return m;
}

// SDL's scan codes are the USB usage numbers the key mapper works in.
struct SamePosition {
    // The scan code as SDL defines it.
    SDL_Scancode sdl;
    // The program's own number for the same key, which must be equal.
    int position;
};
// Serves only the check below; no key press is looked up here. A position added to KeyPosition
// needs its pair here too, or its number goes unchecked. The order of the pairs has no meaning.
constexpr SamePosition kSamePositions[] = {
    { SDL_SCANCODE_A, KeyPosition::A }, { SDL_SCANCODE_B, KeyPosition::B }, { SDL_SCANCODE_C, KeyPosition::C },
    { SDL_SCANCODE_D, KeyPosition::D }, { SDL_SCANCODE_E, KeyPosition::E }, { SDL_SCANCODE_F, KeyPosition::F },
    { SDL_SCANCODE_G, KeyPosition::G }, { SDL_SCANCODE_H, KeyPosition::H }, { SDL_SCANCODE_I, KeyPosition::I },
    { SDL_SCANCODE_J, KeyPosition::J }, { SDL_SCANCODE_K, KeyPosition::K }, { SDL_SCANCODE_L, KeyPosition::L },
    { SDL_SCANCODE_M, KeyPosition::M }, { SDL_SCANCODE_N, KeyPosition::N }, { SDL_SCANCODE_O, KeyPosition::O },
    { SDL_SCANCODE_P, KeyPosition::P }, { SDL_SCANCODE_Q, KeyPosition::Q }, { SDL_SCANCODE_R, KeyPosition::R },
    { SDL_SCANCODE_S, KeyPosition::S }, { SDL_SCANCODE_T, KeyPosition::T }, { SDL_SCANCODE_U, KeyPosition::U },
    { SDL_SCANCODE_V, KeyPosition::V }, { SDL_SCANCODE_W, KeyPosition::W }, { SDL_SCANCODE_X, KeyPosition::X },
    { SDL_SCANCODE_Y, KeyPosition::Y }, { SDL_SCANCODE_Z, KeyPosition::Z }, { SDL_SCANCODE_1, KeyPosition::Digit1 },
    { SDL_SCANCODE_2, KeyPosition::Digit2 }, { SDL_SCANCODE_3, KeyPosition::Digit3 },
    { SDL_SCANCODE_4, KeyPosition::Digit4 }, { SDL_SCANCODE_5, KeyPosition::Digit5 },
    { SDL_SCANCODE_6, KeyPosition::Digit6 }, { SDL_SCANCODE_7, KeyPosition::Digit7 },
    { SDL_SCANCODE_8, KeyPosition::Digit8 }, { SDL_SCANCODE_9, KeyPosition::Digit9 },
    { SDL_SCANCODE_0, KeyPosition::Digit0 }, { SDL_SCANCODE_RETURN, KeyPosition::Return },
    { SDL_SCANCODE_ESCAPE, KeyPosition::Escape }, { SDL_SCANCODE_BACKSPACE, KeyPosition::Backspace },
    { SDL_SCANCODE_TAB, KeyPosition::Tab }, { SDL_SCANCODE_SPACE, KeyPosition::Space },
    { SDL_SCANCODE_MINUS, KeyPosition::Minus }, { SDL_SCANCODE_EQUALS, KeyPosition::Equals },
    { SDL_SCANCODE_LEFTBRACKET, KeyPosition::LeftBracket }, { SDL_SCANCODE_RIGHTBRACKET, KeyPosition::RightBracket },
    { SDL_SCANCODE_BACKSLASH, KeyPosition::Backslash }, { SDL_SCANCODE_NONUSHASH, KeyPosition::NonUsHash },
    { SDL_SCANCODE_SEMICOLON, KeyPosition::Semicolon }, { SDL_SCANCODE_APOSTROPHE, KeyPosition::Apostrophe },
    { SDL_SCANCODE_GRAVE, KeyPosition::Grave }, { SDL_SCANCODE_COMMA, KeyPosition::Comma },
    { SDL_SCANCODE_PERIOD, KeyPosition::Period }, { SDL_SCANCODE_SLASH, KeyPosition::Slash },
    { SDL_SCANCODE_CAPSLOCK, KeyPosition::CapsLock }, { SDL_SCANCODE_F1, KeyPosition::F1 },
    { SDL_SCANCODE_F2, KeyPosition::F2 }, { SDL_SCANCODE_F3, KeyPosition::F3 }, { SDL_SCANCODE_F4, KeyPosition::F4 },
    { SDL_SCANCODE_F5, KeyPosition::F5 }, { SDL_SCANCODE_F6, KeyPosition::F6 }, { SDL_SCANCODE_F7, KeyPosition::F7 },
    { SDL_SCANCODE_F8, KeyPosition::F8 }, { SDL_SCANCODE_F9, KeyPosition::F9 },
    { SDL_SCANCODE_F10, KeyPosition::F10 }, { SDL_SCANCODE_F11, KeyPosition::F11 },
    { SDL_SCANCODE_F12, KeyPosition::F12 }, { SDL_SCANCODE_PRINTSCREEN, KeyPosition::PrintScreen },
    { SDL_SCANCODE_SCROLLLOCK, KeyPosition::ScrollLock }, { SDL_SCANCODE_PAUSE, KeyPosition::Pause },
    { SDL_SCANCODE_INSERT, KeyPosition::Insert }, { SDL_SCANCODE_HOME, KeyPosition::Home },
    { SDL_SCANCODE_PAGEUP, KeyPosition::PageUp }, { SDL_SCANCODE_DELETE, KeyPosition::Delete },
    { SDL_SCANCODE_END, KeyPosition::End }, { SDL_SCANCODE_PAGEDOWN, KeyPosition::PageDown },
    { SDL_SCANCODE_RIGHT, KeyPosition::Right }, { SDL_SCANCODE_LEFT, KeyPosition::Left },
    { SDL_SCANCODE_DOWN, KeyPosition::Down }, { SDL_SCANCODE_UP, KeyPosition::Up },
    { SDL_SCANCODE_NUMLOCKCLEAR, KeyPosition::NumLock }, { SDL_SCANCODE_KP_DIVIDE, KeyPosition::KeypadDivide },
    { SDL_SCANCODE_KP_MULTIPLY, KeyPosition::KeypadMultiply }, { SDL_SCANCODE_KP_MINUS, KeyPosition::KeypadMinus },
    { SDL_SCANCODE_KP_PLUS, KeyPosition::KeypadPlus }, { SDL_SCANCODE_KP_ENTER, KeyPosition::KeypadEnter },
    { SDL_SCANCODE_KP_1, KeyPosition::Keypad1 }, { SDL_SCANCODE_KP_2, KeyPosition::Keypad2 },
    { SDL_SCANCODE_KP_3, KeyPosition::Keypad3 }, { SDL_SCANCODE_KP_4, KeyPosition::Keypad4 },
    { SDL_SCANCODE_KP_5, KeyPosition::Keypad5 }, { SDL_SCANCODE_KP_6, KeyPosition::Keypad6 },
    { SDL_SCANCODE_KP_7, KeyPosition::Keypad7 }, { SDL_SCANCODE_KP_8, KeyPosition::Keypad8 },
    { SDL_SCANCODE_KP_9, KeyPosition::Keypad9 }, { SDL_SCANCODE_KP_0, KeyPosition::Keypad0 },
    { SDL_SCANCODE_KP_PERIOD, KeyPosition::KeypadPeriod },
    { SDL_SCANCODE_NONUSBACKSLASH, KeyPosition::NonUsBackslash }, { SDL_SCANCODE_LCTRL, KeyPosition::LeftCtrl },
    { SDL_SCANCODE_LSHIFT, KeyPosition::LeftShift }, { SDL_SCANCODE_LALT, KeyPosition::LeftAlt },
    { SDL_SCANCODE_LGUI, KeyPosition::LeftSystem }, { SDL_SCANCODE_RCTRL, KeyPosition::RightCtrl },
    { SDL_SCANCODE_RSHIFT, KeyPosition::RightShift }, { SDL_SCANCODE_RALT, KeyPosition::RightAlt },
    { SDL_SCANCODE_RGUI, KeyPosition::RightSystem }, { SDL_SCANCODE_MODE, KeyPosition::ModeSwitch },
};
// Returns false at the first pair that differs. The cast makes both sides plain integers, as one
// is an SDL enumerator and the other an int. It is constexpr so that the assertion below can run
// it during compilation.
constexpr bool allTheSame()
{
    for (const SamePosition& p : kSamePositions)
        if (static_cast<int>(p.sdl) != p.position)
            return false;
    return true;
}
// strokeOf() copies the scan code without translating it and depends on this. If one listed number
// changed on either side, the build would fail here instead of keys being silently mistaken for
// others.
static_assert(allTheSame());

}  // namespace

// Reads only the event data it is given and keeps nothing between calls. The result describes the
// key and not the text it types: the character is the key code's, so Shift+A still carries 'a',
// with Shift reported among the modifiers.
KeyStroke strokeOf(const SDL_Keysym& key)
{
    KeyStroke stroke;
    // Copied for every key, including those absent from the table above.
    stroke.position = key.scancode;
    // Printable keys carry their character as their key code; the others
    // (Enter, Delete, the keys marked as scan codes) have none.
    const SDL_Keycode sym = key.sym;
    // 'a' (0x61) and 'é' (0xE9) pass. Return (0x0D) fails the first test, Delete (0x7F) the
    // second, and F1, whose key code is its scan code with the mask bit set, the third. The
    // character then keeps the default that KeyStroke gives it.
    if (sym >= 0x20 && sym != 0x7F && (sym & SDLK_SCANCODE_MASK) == 0)
        stroke.character = static_cast<char32_t>(sym);
    // The modifiers come from the event itself rather than from SDL's current state, so they match
    // the moment of the press even if the event is handled later.
    stroke.modifiers = modifiersOf(key.mod);
    return stroke;
}

}  // namespace bp::platform
