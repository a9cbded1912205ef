/*
 * Checks how key presses and typed text from SDL become the 16-bit codes the program reads, scan
 * code in the high byte and character in the low byte. KeyAssembler receives presses and texts
 * separately, each with a time in milliseconds, and joins those that belong together. Calling
 * settle with a later time decides what to do with a half that found no partner, after which the
 * codes are taken out in order. KeyMapper is tested directly for its scan codes and its code page
 * 437 characters.
 */
#include <SDL_keycode.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/TextConsole.h"
#include "platform/sdl/KeyAssembler.h"
#include "platform/sdl/KeyMapper.h"
#include "support/CaseNames.h"

namespace bp::platform {
namespace {

// The values are positional: Shift, Ctrl, Alt, right Alt, Num Lock, Caps Lock. A field added in
// the middle of KeyModifiers would silently change what these constants mean.
constexpr KeyModifiers kNone {};
constexpr KeyModifiers kShift { true, false, false, false, false, false };
constexpr KeyModifiers kCtrl { false, true, false, false, false, false };
constexpr KeyModifiers kAlt { false, false, true, false, false, false };
// Kept apart from Alt because on some layouts this key is AltGr and produces characters: with Q it
// gives @ on a German layout, while with X it still acts as Alt+X.
constexpr KeyModifiers kRightAlt { false, false, false, true, false, false };
constexpr KeyModifiers kNumLock { false, false, false, false, true, false };
constexpr KeyModifiers kCaps { false, false, false, false, false, true };
constexpr KeyModifiers kCtrlShift { true, true, false, false, false, false };

// One press as the window system reports it, the text it makes of it (empty:
// none), and the code the program must read.
struct PressCase {
    const char* name;
    // The position of the key, whatever is printed on it; keycode is what the active layout makes
    // of that position.
    int scancode;
    int32_t keycode;
    KeyModifiers modifiers;
    // UTF-8, so one character may take several bytes: "\xC3\xB6" is a single ö.
    const char* text;
    // 0 means that no code at all may come out, not that a code of 0 is read.
    uint16_t expected;
};

// Empties the queue, oldest code first. Tests also call it midway to throw away earlier codes, so
// that a later check sees just the new ones.
std::vector<uint16_t> drain(KeyAssembler& a)
{
    std::vector<uint16_t> codes;
    while (a.hasCodes())
        codes.push_back(a.takeCode());
    return codes;
}

class PressTest : public ::testing::TestWithParam<PressCase> {};

// Each row runs twice, since the order of press and text depends on the window system and must not
// change the result. Each order gets a fresh assembler, so nothing seen in the first run can
// affect the second.
TEST_P(PressTest, GivesTheKeyboardServiceCode)
{
    const PressCase& c = GetParam();
    // Press first, then its text, as most window systems send them.
    KeyAssembler a;
    a.keyDown(KeyStroke { c.scancode, c.keycode, c.modifiers }, 1000);
    if (*c.text != 0)
        a.text(c.text, 1000);
    // Rows without text need this: once text is known to be possible, a lone press has to wait
    // until the pairing time is over. The limit itself counts as over.
    a.settle(1000 + KeyAssembler::kPairingMilliseconds);
    std::vector<uint16_t> expected;
    if (c.expected != 0)
        expected.push_back(c.expected);
    EXPECT_EQ(drain(a), expected) << c.name << " (press, then text)";

    // The text first, then the press.
    KeyAssembler b;
    if (*c.text != 0)
        b.text(c.text, 1000);
    b.keyDown(KeyStroke { c.scancode, c.keycode, c.modifiers }, 1000);
    b.settle(1000 + KeyAssembler::kPairingMilliseconds);
    EXPECT_EQ(drain(b), expected) << c.name << " (text, then press)";
}

// Plain 'a' gives scan code 0x1E and character 0x61, so 0x1E61. Ctrl with a letter leaves its
// place in the alphabet, so Ctrl+R is 0x12 in the low byte. Alt gives a low byte of 0, and its
// scan code follows the letter: x at the B position still reads 0x2D00, the code of the X key.
// Text that arrives with Alt+X or Ctrl+comma must vanish, and a character outside the code page
// gives nothing instead of falling back to the key's own letter.
const PressCase kPresses[] = {
    { "a", SDL_SCANCODE_A, SDLK_a, kNone, "a", 0x1E61 },
    { "Shift+A", SDL_SCANCODE_A, SDLK_a, kShift, "A", 0x1E41 },
    { "Caps Lock a", SDL_SCANCODE_A, SDLK_a, kCaps, "A", 0x1E41 },
    { "z", SDL_SCANCODE_Z, SDLK_z, kNone, "z", 0x2C7A },
    { "1", SDL_SCANCODE_1, SDLK_1, kNone, "1", 0x0231 },
    { "Shift+1", SDL_SCANCODE_1, SDLK_1, kShift, "!", 0x0221 },
    { "0", SDL_SCANCODE_0, SDLK_0, kNone, "0", 0x0B30 },
    { "period", SDL_SCANCODE_PERIOD, SDLK_PERIOD, kNone, ".", 0x342E },
    { "Shift+period", SDL_SCANCODE_PERIOD, SDLK_PERIOD, kShift, ">", 0x343E },
    { "minus", SDL_SCANCODE_MINUS, SDLK_MINUS, kNone, "-", 0x0C2D },
    { "Shift+minus", SDL_SCANCODE_MINUS, SDLK_MINUS, kShift, "_", 0x0C5F },
    { "slash", SDL_SCANCODE_SLASH, SDLK_SLASH, kNone, "/", 0x352F },
    { "Shift+semicolon", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, kShift, ":", 0x273A },
    { "Shift+quote", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, kShift, "\"", 0x2822 },
    // Layouts: the character follows the layout, the scan code the position.
    { "German z at the Y position", SDL_SCANCODE_Y, SDLK_z, kNone, "z", 0x157A },
    { "French a at the Q position", SDL_SCANCODE_Q, SDLK_a, kNone, "a", 0x1061 },
    { "German umlaut", SDL_SCANCODE_SEMICOLON, 0xF6, kNone, "\xC3\xB6", 0x2794 },
    { "German Shift+7 is slash", SDL_SCANCODE_7, SDLK_7, kShift, "/", 0x082F },
    { "AltGr+Q is @ on a German layout", SDL_SCANCODE_Q, SDLK_q, kRightAlt, "@", 0x1040 },
    { "Right Alt+X is Alt+X where it is Alt", SDL_SCANCODE_X, SDLK_x, kRightAlt, "x", 0x2D00 },
    { "character outside code page 437", SDL_SCANCODE_E, SDLK_e, kNone, "\xE2\x82\xAC", 0 },
    // Ctrl and Alt.
    { "Ctrl+A", SDL_SCANCODE_A, SDLK_a, kCtrl, "", 0x1E01 },
    { "Ctrl+R", SDL_SCANCODE_R, SDLK_r, kCtrl, "", 0x1312 },
    { "Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, kCtrl, "", 0x2C1A },
    // The same code as Ctrl+Z: the machine's shift flags tell them apart.
    { "Ctrl+Shift+Z", SDL_SCANCODE_Z, SDLK_z, kCtrlShift, "", 0x2C1A },
    { "Ctrl+Y", SDL_SCANCODE_Y, SDLK_y, kCtrl, "", 0x1519 },
    { "Ctrl+[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, kCtrl, "", 0x1A1B },
    { "Ctrl+comma gives nothing", SDL_SCANCODE_COMMA, SDLK_COMMA, kCtrl, ",", 0 },
    { "Alt+X", SDL_SCANCODE_X, SDLK_x, kAlt, "x", 0x2D00 },
    { "Alt+F", SDL_SCANCODE_F, SDLK_f, kAlt, "", 0x2100 },
    { "Alt+X on a layout with X elsewhere", SDL_SCANCODE_B, SDLK_x, kAlt, "x", 0x2D00 },
    { "Alt+1", SDL_SCANCODE_1, SDLK_1, kAlt, "1", 0x7800 },
    { "Alt+0", SDL_SCANCODE_0, SDLK_0, kAlt, "", 0x8100 },
    // Keys with fixed codes.
    { "Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kNone, "", 0x1C0D },
    { "keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kNone, "", 0x1C0D },
    { "Ctrl+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kCtrl, "", 0x1C0A },
    { "Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, kNone, "", 0x011B },
    { "Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, kNone, "", 0x0E08 },
    { "Tab", SDL_SCANCODE_TAB, SDLK_TAB, kNone, "", 0x0F09 },
    { "Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, kShift, "", 0x0F00 },
    { "Space", SDL_SCANCODE_SPACE, SDLK_SPACE, kNone, " ", 0x3920 },
    { "Shift+Space", SDL_SCANCODE_SPACE, SDLK_SPACE, kShift, " ", 0x3920 },
    { "Left", SDL_SCANCODE_LEFT, SDLK_LEFT, kNone, "", 0x4B00 },
    { "Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, kNone, "", 0x4D00 },
    { "Up", SDL_SCANCODE_UP, SDLK_UP, kNone, "", 0x4800 },
    { "Down", SDL_SCANCODE_DOWN, SDLK_DOWN, kNone, "", 0x5000 },
    { "Shift+Up", SDL_SCANCODE_UP, SDLK_UP, kShift, "", 0x4800 },
    { "Home", SDL_SCANCODE_HOME, SDLK_HOME, kNone, "", 0x4700 },
    { "End", SDL_SCANCODE_END, SDLK_END, kNone, "", 0x4F00 },
    { "PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, kNone, "", 0x4900 },
    { "PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, kNone, "", 0x5100 },
    { "Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, kNone, "", 0x5200 },
    { "Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, kNone, "", 0x5300 },
    { "Ctrl+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, kCtrl, "", 0x7300 },
    { "F1", SDL_SCANCODE_F1, SDLK_F1, kNone, "", 0x3B00 },
    { "F10", SDL_SCANCODE_F10, SDLK_F10, kNone, "", 0x4400 },
    { "Shift+F1", SDL_SCANCODE_F1, SDLK_F1, kShift, "", 0x5400 },
    { "Alt+F4", SDL_SCANCODE_F4, SDLK_F4, kAlt, "", 0x6B00 },
    { "F12", SDL_SCANCODE_F12, SDLK_F12, kNone, "", 0x8600 },
    { "keypad minus", SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, kNone, "-", 0x4A2D },
    { "keypad plus", SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, kNone, "+", 0x4E2B },
    { "keypad 7 with Num Lock", SDL_SCANCODE_KP_7, SDLK_KP_7, kNumLock, "7", 0x4737 },
    { "keypad 7 without Num Lock", SDL_SCANCODE_KP_7, SDLK_KP_7, kNone, "", 0x4700 },
    { "keypad 2 without Num Lock", SDL_SCANCODE_KP_2, SDLK_KP_2, kNone, "", 0x5000 },
    { "keypad point with Num Lock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, kNumLock, ".", 0x532E },
    // Keys that give nothing.
    { "Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, kShift, "", 0 },
    { "Caps Lock alone", SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, kNone, "", 0 },
    { "system key", SDL_SCANCODE_LGUI, SDLK_LGUI, kNone, "", 0 },
    { "Alt+Tab", SDL_SCANCODE_TAB, SDLK_TAB, kAlt, "", 0 },
};

// Test names in gtest may hold just letters, digits and underscores and must be unique, so row
// names such as "Shift+A" go through caseName first.
INSTANTIATE_TEST_SUITE_P(Keys, PressTest, ::testing::ValuesIn(kPresses),
                         [](const auto& caseInfo) { return bp::test::caseName("Press", caseInfo.param.name); });

// There is no settle here: a press and its text must give a code as soon as both are in. The
// presses are 1 ms apart, so closeness in time alone can't tell which text belongs to which press.
TEST(KeyAssembler, PairsEachPressWithItsOwnTextWhenTypingFast)
{
    KeyAssembler a;
    a.keyDown(KeyStroke { SDL_SCANCODE_H, SDLK_h, kNone }, 10);
    a.text("h", 10);
    a.keyDown(KeyStroke { SDL_SCANCODE_I, SDLK_i, kShift }, 11);
    a.text("I", 11);
    a.keyDown(KeyStroke { SDL_SCANCODE_1, SDLK_1, kShift }, 12);
    a.text("!", 12);
    EXPECT_EQ(drain(a), (std::vector<uint16_t> { 0x2368, 0x1749, 0x0221 }));
}

TEST(KeyAssembler, KeyRepeatGivesOneCodePerRepeat)
{
    KeyAssembler a;
    // Each round sends Alt+X and then a plain b. The "x" that comes with Alt has to be used up by
    // its own press; left over, it would add a code or be joined to the b.
    for (uint32_t t = 0; t < 5; ++t) {
        a.keyDown(KeyStroke { SDL_SCANCODE_X, SDLK_x, kAlt }, t * 30);
        a.text("x", t * 30);
        a.keyDown(KeyStroke { SDL_SCANCODE_B, SDLK_b, kNone }, t * 30 + 1);
        a.text("b", t * 30 + 1);
    }
    std::vector<uint16_t> codes = drain(a);
    ASSERT_EQ(codes.size(), 10U);
    // Even places hold Alt+X, odd ones b with its scan code 0x30 and character 0x62.
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(codes[i], i % 2 == 0 ? 0x2D00 : 0x3062) << i;
}

TEST(KeyAssembler, DeadKeyGivesNothingAndTheComposedCharacterComesWithTheNextKey)
{
    KeyAssembler a;
    a.text("q", 0);  // the window system has shown that it sends text
    // Clears away the "q", so that the checks below see nothing but the dead key and what follows
    // it.
    a.settle(100);
    drain(a);
    // A dead circumflex makes no text; the following e makes "ê".
    a.keyDown(KeyStroke { SDL_SCANCODE_LEFTBRACKET, '^', kNone }, 200);
    // Twice the pairing time is well past the limit, so an empty result means the press was
    // dropped and is not still waiting. Without the earlier text the assembler would fall back to
    // the key itself.
    a.settle(200 + 2 * KeyAssembler::kPairingMilliseconds);
    EXPECT_TRUE(drain(a).empty());
    a.keyDown(KeyStroke { SDL_SCANCODE_E, SDLK_e, kNone }, 300);
    a.text("\xC3\xAA", 300);
    // The code joins the scan code of the E key, 0x12, with 0x88, which is ê in code page 437.
    EXPECT_EQ(drain(a), (std::vector<uint16_t> { 0x1288 }));
}

TEST(KeyAssembler, TextWithoutPressGivesTheCharacterOnItsOwn)
{
    // An input method commits text with no press of its own.
    KeyAssembler a;
    a.text("k\xC3\xA9", 50);
    // The text is held back at first because its press may still follow, as in the text-first
    // order. Only settle makes it stand alone, and then each of its two characters gives a code.
    EXPECT_TRUE(a.waiting());
    a.settle(50 + KeyAssembler::kPairingMilliseconds);
    // 'k' keeps the US scan code of its key; 'é' has no key and comes with 0.
    EXPECT_EQ(drain(a), (std::vector<uint16_t> { 0x256B, 0x0082 }));
}

// With no text seen so far, the character comes from the key and its modifiers: a with Shift
// becomes 0x41. One millisecond before the limit nothing may come out yet; at the limit it must.
TEST(KeyAssembler, WithoutAnyTextFromTheSystemAPressFallsBackToItsKey)
{
    KeyAssembler a;
    a.keyDown(KeyStroke { SDL_SCANCODE_A, SDLK_a, kShift }, 0);
    a.settle(KeyAssembler::kPairingMilliseconds - 1);
    EXPECT_FALSE(a.hasCodes());
    a.settle(KeyAssembler::kPairingMilliseconds);
    EXPECT_EQ(drain(a), (std::vector<uint16_t> { 0x1E41 }));
}

TEST(KeyAssembler, ResetForgetsHalfAKey)
{
    KeyAssembler a;
    a.text("a", 0);
    a.keyDown(KeyStroke { SDL_SCANCODE_B, SDLK_b, kNone }, 0);
    drain(a);
    // This press waits for its text when the reset comes. If it survived, it could pair with the
    // "c" below or give a code of its own later.
    a.keyDown(KeyStroke { SDL_SCANCODE_C, SDLK_c, kNone }, 5);
    a.reset();
    a.text("c", 6);
    a.settle(100);
    // The text after the reset stands alone (with its US key's scan code).
    EXPECT_EQ(drain(a), (std::vector<uint16_t> { 0x2E63 }));
}

TEST(KeyMapper, ScanCodesFollowThePosition)
{
    struct Case {
        int scancode;
        uint8_t scan;
    };
    // Positions without a scan code give 0, and so do numbers outside SDL's range such as -1 and
    // 10000, which must not be used to index a table.
    const Case cases[] = {
        { SDL_SCANCODE_ESCAPE, 0x01 }, { SDL_SCANCODE_Q, 0x10 },    { SDL_SCANCODE_A, 0x1E },
        { SDL_SCANCODE_M, 0x32 },      { SDL_SCANCODE_GRAVE, 0x29 }, { SDL_SCANCODE_BACKSLASH, 0x2B },
        { SDL_SCANCODE_F1, 0x3B },     { SDL_SCANCODE_F10, 0x44 },   { SDL_SCANCODE_F11, 0x57 },
        { SDL_SCANCODE_KP_0, 0x52 },   { SDL_SCANCODE_RSHIFT, 0x36 }, { SDL_SCANCODE_NONUSBACKSLASH, 0x56 },
        { SDL_SCANCODE_LGUI, 0x00 },   { -1, 0x00 },                 { 10000, 0x00 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyMapper::scanCode(c.scancode), c.scan) << c.scancode;
}

TEST(KeyMapper, UnicodeToCodePage437RoundTrips)
{
    // The counter is an int because a uint8_t would wrap from 0xFF to 0 and the loop would never
    // end.
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (b == 0x7F)
            continue;
        char32_t u = cp437ToUnicode(static_cast<uint8_t>(b));
        // Going back to the same byte also proves that no two of these bytes share a Unicode
        // character.
        EXPECT_EQ(KeyMapper::unicodeToCp437(u), b) << b;
    }
    // 0 stands for "no such character". Carriage return gets it too, although it has a code below
    // 0x20: Enter takes its 0x0D from the key, not from text.
    EXPECT_EQ(KeyMapper::unicodeToCp437(0x20AC), 0);  // euro sign
    EXPECT_EQ(KeyMapper::unicodeToCp437(U'\r'), 0);
}

}  // namespace
}  // namespace bp::platform
