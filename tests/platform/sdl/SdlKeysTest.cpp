/*
 * Feeds hand-filled SDL_Keysym values to strokeOf and compares the position, character and
 * modifiers of the KeyStroke it returns. No window, event queue or SDL initialisation is needed.
 */
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include "platform/sdl/SdlKeys.h"
#include "platform/window/KeyPosition.h"

namespace bp::platform {
namespace {

// SDL's key presses reach the key mapper with the key's position and, for
// printable keys only, its character; the modifiers SDL reports map one to one.
TEST(SdlKeys, PressesBecomePositionsAndCharacters)
{
    struct Case {
        const char* name;
        SDL_Scancode scancode;
        SDL_Keycode sym;
        int position;
        char32_t character;
    };
    // The position follows the scancode and the character follows the keycode, which the German z
    // row tells apart: position Y, character z. Return and Delete have keycodes 13 and 127,
    // control codes that must give character 0. F5 and keypad 7 have keycodes made from their
    // scancodes, so the keypad digit gives no character either.
    const Case cases[] = {
        { "a", SDL_SCANCODE_A, SDLK_a, KeyPosition::A, U'a' },
        { "German z at the Y position", SDL_SCANCODE_Y, SDLK_z, KeyPosition::Y, U'z' },
        { "umlaut", SDL_SCANCODE_SEMICOLON, 0xF6, KeyPosition::Semicolon, U'\u00F6' },
        { "space", SDL_SCANCODE_SPACE, SDLK_SPACE, KeyPosition::Space, U' ' },
        { "Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KeyPosition::Return, 0 },
        { "Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KeyPosition::Delete, 0 },
        { "F5", SDL_SCANCODE_F5, SDLK_F5, KeyPosition::F5, 0 },
        { "keypad 7", SDL_SCANCODE_KP_7, SDLK_KP_7, KeyPosition::Keypad7, 0 },
        { "AltGr as mode switch", SDL_SCANCODE_MODE, SDLK_MODE, KeyPosition::ModeSwitch, 0 },
    };
    for (const Case& c : cases) {
        SDL_Keysym key {};
        key.scancode = c.scancode;
        key.sym = c.sym;
        const KeyStroke stroke = strokeOf(key);
        EXPECT_EQ(stroke.position, c.position) << c.name;
        EXPECT_EQ(stroke.character, c.character) << c.name;
    }

    SDL_Keysym held {};
    held.scancode = SDL_SCANCODE_X;
    held.sym = SDLK_x;
    // One side of Shift and Ctrl is enough to set their flags, while Alt is kept apart by side:
    // right Alt must not set leftAlt.
    held.mod = KMOD_RSHIFT | KMOD_LCTRL | KMOD_RALT | KMOD_NUM;
    const KeyModifiers m = strokeOf(held).modifiers;
    EXPECT_TRUE(m.shift && m.ctrl && m.rightAlt && m.numLock);
    EXPECT_FALSE(m.leftAlt || m.capsLock);
}

}  // namespace
}  // namespace bp::platform
