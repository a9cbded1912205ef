/*
 * Checks how key presses, and the text the window system makes of them, become the 16-bit codes
 * the program reads. The table cases go through a KeyAssembler in both orders, press first and
 * text first, and settle then ends the wait for a missing half. Further tests feed it sequences in
 * which leftovers, repeats and the time passed decide the result. The last tests call KeyMapper
 * directly for scan codes, the window's own commands and the character set. Times are plain
 * millisecond numbers handed in by the tests, so no test has to wait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/KeyCodes.h"
#include "platform/TextConsole.h"
#include "platform/window/KeyAssembler.h"
#include "platform/window/KeyMapper.h"
#include "platform/window/KeyPosition.h"
#include "support/CaseNames.h"

namespace bp::platform {
namespace {

// The flags are set by position: Shift, Ctrl, Alt, right Alt, Num Lock, Caps Lock. They are all
// bool, so a new order in KeyModifiers would still compile but give these constants, and the
// braces in the window command cases, another meaning.
constexpr KeyModifiers kNone {};
constexpr KeyModifiers kShift { true, false, false, false, false, false };
constexpr KeyModifiers kCtrl { false, true, false, false, false, false };
constexpr KeyModifiers kAlt { false, false, true, false, false, false };
constexpr KeyModifiers kRightAlt { false, false, false, true, false, false };
constexpr KeyModifiers kNumLock { false, false, false, false, true, false };
constexpr KeyModifiers kCaps { false, false, false, false, false, true };
constexpr KeyModifiers kCtrlShift { true, true, false, false, false, false };

// One press as the window system reports it, the text it makes of it (empty:
// none), and the code the program must read.
struct PressCase {
    const char* name;
    int position;
    // What the key gives without modifiers, even when some are held: Shift+1 has '1' here and "!"
    // as its text. It is 0 for keys listed without a character of their own, the keypad among
    // them.
    char32_t character;
    // Right Alt is Alt on some layouts and AltGr on others, and the text tells which. "@" from the
    // q key is a new character and is kept; "x" from the x key is the key's own, so the press
    // counts as Alt+X.
    KeyModifiers modifiers;
    // UTF-8, so one character can take several bytes, as the umlaut and the euro sign do.
    const char* text;
    // 0 stands for no code at all: the test then expects an empty list, not a code of value 0.
    uint16_t expected;
};

// Takes out the codes that are ready, oldest first. A press or text still waiting for its other
// half is not among them, so tests that depend on the wait call settle before this.
std::vector<uint16_t> drain(KeyAssembler& a)
{
    std::vector<uint16_t> codes;
    while (a.hasCodes())
        codes.push_back(a.takeCode());
    return codes;
}

// Keeps no state of its own; the one test body below runs for both tables of presses.
class PressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(PressTest, GivesTheKeyboardServiceCode)
{
    const PressCase& c = GetParam();
    // Press first, then its text, as most window systems send them.
    KeyAssembler a;
    a.keyDown(KeyStroke { c.position, c.character, c.modifiers }, 1000);
    // No text means that text() is not called at all, since the arrival of text is itself
    // something the assembler goes by.
    if (*c.text != 0)
        a.text(c.text, 1000);
    // The exact end of the pairing time is enough to release a press that got no text. A text that
    // belongs to a press must not turn up here as a second code: Alt+X with "x" gives 0x2D00 and
    // nothing more.
    a.settle(1000 + KeyAssembler::kPairingMilliseconds);
    std::vector<uint16_t> expected;
    if (c.expected != 0)
        expected.push_back(c.expected);
    EXPECT_EQ(drain(a), expected) << c.name << " (press, then text)";

    // The text first, then the press.
    KeyAssembler b;
    // Text that comes first has to be held until its press is known. A "z" on its own would get
    // the US scan code 0x2C, but on a German layout the press is at the Y position and the code
    // must be 0x157A.
    if (*c.text != 0)
        b.text(c.text, 1000);
    b.keyDown(KeyStroke { c.position, c.character, c.modifiers }, 1000);
    b.settle(1000 + KeyAssembler::kPairingMilliseconds);
    EXPECT_EQ(drain(b), expected) << c.name << " (text, then press)";
}

// For ordinary characters the high byte is the scan code of the position and the low byte the code
// page 437 character: the German umlaut gives 0x27 and 0x94. Ctrl with a letter puts its place in
// the alphabet in the low byte, so Ctrl+R ends in 0x12, which is 18. Alt with a letter leaves the
// low byte 0 and takes the scan code from the character, not the position: X at the B position is
// still 0x2D00. Other keys have codes of their own, such as 0x7300 for Ctrl+Left.
const PressCase kPresses[] = {
    { "a", KeyPosition::A, U'a', kNone, "a", 0x1E61 },
    { "Shift+A", KeyPosition::A, U'a', kShift, "A", 0x1E41 },
    { "Caps Lock a", KeyPosition::A, U'a', kCaps, "A", 0x1E41 },
    { "z", KeyPosition::Z, U'z', kNone, "z", 0x2C7A },
    { "1", KeyPosition::Digit1, U'1', kNone, "1", 0x0231 },
    { "Shift+1", KeyPosition::Digit1, U'1', kShift, "!", 0x0221 },
    { "0", KeyPosition::Digit0, U'0', kNone, "0", 0x0B30 },
    { "period", KeyPosition::Period, U'.', kNone, ".", 0x342E },
    { "Shift+period", KeyPosition::Period, U'.', kShift, ">", 0x343E },
    { "minus", KeyPosition::Minus, U'-', kNone, "-", 0x0C2D },
    { "Shift+minus", KeyPosition::Minus, U'-', kShift, "_", 0x0C5F },
    { "slash", KeyPosition::Slash, U'/', kNone, "/", 0x352F },
    { "Shift+semicolon", KeyPosition::Semicolon, U';', kShift, ":", 0x273A },
    { "Shift+quote", KeyPosition::Apostrophe, U'\'', kShift, "\"", 0x2822 },
    // Layouts: the character follows the layout, the scan code the position.
    { "German z at the Y position", KeyPosition::Y, U'z', kNone, "z", 0x157A },
    { "French a at the Q position", KeyPosition::Q, U'a', kNone, "a", 0x1061 },
    { "German umlaut", KeyPosition::Semicolon, U'\u00F6', kNone, "\xC3\xB6", 0x2794 },
    { "German Shift+7 is slash", KeyPosition::Digit7, U'7', kShift, "/", 0x082F },
    { "AltGr+Q is @ on a German layout", KeyPosition::Q, U'q', kRightAlt, "@", 0x1040 },
    { "Right Alt+X is Alt+X where it is Alt", KeyPosition::X, U'x', kRightAlt, "x", 0x2D00 },
    { "character outside code page 437", KeyPosition::E, U'e', kNone, "\xE2\x82\xAC", 0 },
    // Ctrl and Alt.
    { "Ctrl+A", KeyPosition::A, U'a', kCtrl, "", 0x1E01 },
    { "Ctrl+R", KeyPosition::R, U'r', kCtrl, "", 0x1312 },
    { "Ctrl+Z", KeyPosition::Z, U'z', kCtrl, "", 0x2C1A },
    // The same code as Ctrl+Z: the machine's shift flags tell them apart.
    { "Ctrl+Shift+Z", KeyPosition::Z, U'z', kCtrlShift, "", 0x2C1A },
    { "Ctrl+Y", KeyPosition::Y, U'y', kCtrl, "", 0x1519 },
    { "Ctrl+[", KeyPosition::LeftBracket, U'[', kCtrl, "", 0x1A1B },
    { "Ctrl+comma gives nothing", KeyPosition::Comma, U',', kCtrl, ",", 0 },
    { "Alt+X", KeyPosition::X, U'x', kAlt, "x", 0x2D00 },
    { "Alt+F", KeyPosition::F, U'f', kAlt, "", 0x2100 },
    { "Alt+X on a layout with X elsewhere", KeyPosition::B, U'x', kAlt, "x", 0x2D00 },
    { "Alt+1", KeyPosition::Digit1, U'1', kAlt, "1", 0x7800 },
    { "Alt+0", KeyPosition::Digit0, U'0', kAlt, "", 0x8100 },
    // Keys with fixed codes.
    { "Enter", KeyPosition::Return, 0, kNone, "", 0x1C0D },
    { "keypad Enter", KeyPosition::KeypadEnter, 0, kNone, "", 0x1C0D },
    { "Ctrl+Enter", KeyPosition::Return, 0, kCtrl, "", 0x1C0A },
    { "Esc", KeyPosition::Escape, 0, kNone, "", 0x011B },
    { "Backspace", KeyPosition::Backspace, 0, kNone, "", 0x0E08 },
    { "Tab", KeyPosition::Tab, 0, kNone, "", 0x0F09 },
    { "Shift+Tab", KeyPosition::Tab, 0, kShift, "", 0x0F00 },
    { "Space", KeyPosition::Space, U' ', kNone, " ", 0x3920 },
    { "Shift+Space", KeyPosition::Space, U' ', kShift, " ", 0x3920 },
    { "Left", KeyPosition::Left, 0, kNone, "", 0x4B00 },
    { "Right", KeyPosition::Right, 0, kNone, "", 0x4D00 },
    { "Up", KeyPosition::Up, 0, kNone, "", 0x4800 },
    { "Down", KeyPosition::Down, 0, kNone, "", 0x5000 },
    { "Shift+Up", KeyPosition::Up, 0, kShift, "", 0x4800 },
    { "Home", KeyPosition::Home, 0, kNone, "", 0x4700 },
    { "End", KeyPosition::End, 0, kNone, "", 0x4F00 },
    { "PgUp", KeyPosition::PageUp, 0, kNone, "", 0x4900 },
    { "PgDn", KeyPosition::PageDown, 0, kNone, "", 0x5100 },
    { "Insert", KeyPosition::Insert, 0, kNone, "", 0x5200 },
    { "Delete", KeyPosition::Delete, 0, kNone, "", 0x5300 },
    { "Ctrl+Left", KeyPosition::Left, 0, kCtrl, "", 0x7300 },
    { "F1", KeyPosition::F1, 0, kNone, "", 0x3B00 },
    { "F10", KeyPosition::F10, 0, kNone, "", 0x4400 },
    { "Shift+F1", KeyPosition::F1, 0, kShift, "", 0x5400 },
    { "Alt+F4", KeyPosition::F4, 0, kAlt, "", 0x6B00 },
    { "F12", KeyPosition::F12, 0, kNone, "", 0x8600 },
    { "keypad minus", KeyPosition::KeypadMinus, 0, kNone, "-", 0x4A2D },
    { "keypad plus", KeyPosition::KeypadPlus, 0, kNone, "+", 0x4E2B },
    { "keypad 7 with Num Lock", KeyPosition::Keypad7, 0, kNumLock, "7", 0x4737 },
    { "keypad 7 without Num Lock", KeyPosition::Keypad7, 0, kNone, "", 0x4700 },
    { "keypad 2 without Num Lock", KeyPosition::Keypad2, 0, kNone, "", 0x5000 },
    { "keypad point with Num Lock", KeyPosition::KeypadPeriod, 0, kNumLock, ".", 0x532E },
    // Keys that give nothing.
    { "Shift alone", KeyPosition::LeftShift, 0, kShift, "", 0 },
    { "Caps Lock alone", KeyPosition::CapsLock, 0, kNone, "", 0 },
    { "system key", KeyPosition::LeftSystem, 0, kNone, "", 0 },
    { "Alt+Tab", KeyPosition::Tab, 0, kAlt, "", 0 },
};

// Googletest wants names that are unique within a table and made of letters, digits and
// underscores. Names such as "Ctrl+[" break that as they stand, so they go through caseName.
INSTANTIATE_TEST_SUITE_P(Keys, PressTest, ::testing::ValuesIn(kPresses),
                         [](const auto& caseInfo) { return bp::test::caseName("Press", caseInfo.param.name); });

// The keys the program names are the codes the window makes of their presses.
const PressCase kNamedPresses[] = {
    { "Alt+A", KeyPosition::A, U'a', kAlt, "", key::AltA },
    { "Alt+B", KeyPosition::B, U'b', kAlt, "", key::AltB },
    { "Alt+C", KeyPosition::C, U'c', kAlt, "", key::AltC },
    { "Alt+F", KeyPosition::F, U'f', kAlt, "", key::AltF },
    { "Alt+M", KeyPosition::M, U'm', kAlt, "", key::AltM },
    { "Alt+N", KeyPosition::N, U'n', kAlt, "", key::AltN },
    { "Alt+O", KeyPosition::O, U'o', kAlt, "", key::AltO },
    { "Alt+R", KeyPosition::R, U'r', kAlt, "", key::AltR },
    { "Alt+X", KeyPosition::X, U'x', kAlt, "", key::AltX },
    { "Alt+Y", KeyPosition::Y, U'y', kAlt, "", key::AltY },
    { "Alt+Y on a German layout", KeyPosition::Z, U'y', kAlt, "", key::AltY },
    { "Alt+Esc", KeyPosition::Escape, 0, kAlt, "", key::AltEsc },
    { "Alt+Backspace", KeyPosition::Backspace, 0, kAlt, "", key::AltBackspace },
    { "Alt+minus", KeyPosition::Minus, U'-', kAlt, "", key::AltMinus },
    { "Alt+equals", KeyPosition::Equals, U'=', kAlt, "", key::AltEquals },
    { "Ctrl+R", KeyPosition::R, U'r', kCtrl, "", key::CtrlR },
    { "Ctrl+S", KeyPosition::S, U's', kCtrl, "", key::CtrlS },
    { "Ctrl+Y", KeyPosition::Y, U'y', kCtrl, "", key::CtrlY },
    { "Ctrl+Z", KeyPosition::Z, U'z', kCtrl, "", key::CtrlZ },
    { "Ctrl+Enter", KeyPosition::Return, 0, kCtrl, "", key::CtrlEnter },
    { "Ctrl+Backspace", KeyPosition::Backspace, 0, kCtrl, "", key::CtrlBackspace },
    { "Ctrl+2", KeyPosition::Digit2, U'2', kCtrl, "", key::Ctrl2 },
    { "Ctrl+Left", KeyPosition::Left, 0, kCtrl, "", key::CtrlLeft },
    { "Ctrl+Right", KeyPosition::Right, 0, kCtrl, "", key::CtrlRight },
    { "Ctrl+Home", KeyPosition::Home, 0, kCtrl, "", key::CtrlHome },
    { "Ctrl+End", KeyPosition::End, 0, kCtrl, "", key::CtrlEnd },
    { "Ctrl+PgUp", KeyPosition::PageUp, 0, kCtrl, "", key::CtrlPgUp },
    { "Ctrl+PgDn", KeyPosition::PageDown, 0, kCtrl, "", key::CtrlPgDn },
    { "F1", KeyPosition::F1, 0, kNone, "", key::F1 },
    { "keypad star", KeyPosition::KeypadMultiply, 0, kNone, "*", key::KeypadStar },
    { "keypad slash", KeyPosition::KeypadDivide, 0, kNone, "/", key::KeypadSlash },
};

// The separate instantiation name keeps cases found in both tables, such as Ctrl+R, apart.
INSTANTIATE_TEST_SUITE_P(NamedKeys, PressTest, ::testing::ValuesIn(kNamedPresses),
                         [](const auto& caseInfo) { return bp::test::caseName("Named", caseInfo.param.name); });

// There is no settle here: a press followed by its text must give its code at once, or fast typing
// would lag behind. A text matched with the wrong press would show as a wrong scan code, for
// instance "I" with that of H.
TEST(KeyAssembler, PairsEachPressWithItsOwnTextWhenTypingFast)
{
    KeyAssembler a;
    a.keyDown(KeyStroke { KeyPosition::H, U'h', kNone }, 10);
    a.text("h", 10);
    a.keyDown(KeyStroke { KeyPosition::I, U'i', kShift }, 11);
    a.text("I", 11);
    a.keyDown(KeyStroke { KeyPosition::Digit1, U'1', kShift }, 12);
    a.text("!", 12);
    EXPECT_EQ(drain(a), (std::vector<uint16_t> { 0x2368, 0x1749, 0x0221 }));
}

TEST(KeyAssembler, KeyRepeatGivesOneCodePerRepeat)
{
    KeyAssembler a;
    // Each round is Alt+X, whose text must be swallowed, then a plain b. An "x" left over would
    // meet the b press or become a code of its own, and the ten codes would no longer alternate
    // between 0x2D00 and 0x3062.
    for (uint32_t t = 0; t < 5; ++t) {
        a.keyDown(KeyStroke { KeyPosition::X, U'x', kAlt }, t * 30);
        a.text("x", t * 30);
        a.keyDown(KeyStroke { KeyPosition::B, U'b', kNone }, t * 30 + 1);
        a.text("b", t * 30 + 1);
    }
    std::vector<uint16_t> codes = drain(a);
    ASSERT_EQ(codes.size(), 10U);
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(codes[i], i % 2 == 0 ? 0x2D00 : 0x3062) << i;
}

TEST(KeyAssembler, DeadKeyGivesNothingAndTheComposedCharacterComesWithTheNextKey)
{
    // As long as no text has ever arrived, a press without text falls back to its key's own
    // character. Once text has been seen, its absence means that the key makes none, which is what
    // a dead key needs.
    KeyAssembler a;
    a.text("q", 0);  // the window system has shown that it sends text
    // Releases the "q" so that drain can clear it; otherwise its code would turn up in the first
    // check below.
    a.settle(100);
    drain(a);
    // A dead circumflex makes no text; the following e makes "ê".
    a.keyDown(KeyStroke { KeyPosition::LeftBracket, U'^', kNone }, 200);
    // Twice the pairing time leaves no doubt that the wait is over and that the press was dropped,
    // not merely held back.
    a.settle(200 + 2 * KeyAssembler::kPairingMilliseconds);
    EXPECT_TRUE(drain(a).empty());
    a.keyDown(KeyStroke { KeyPosition::E, U'e', kNone }, 300);
    a.text("\xC3\xAA", 300);
    // One code for two presses: the scan code 0x12 is that of E, the key that completed the
    // character, and 0x88 is the composed character in code page 437.
    EXPECT_EQ(drain(a), (std::vector<uint16_t> { 0x1288 }));
}

TEST(KeyAssembler, TextWithoutPressGivesTheCharacterOnItsOwn)
{
    // An input method commits text with no press of its own.
    KeyAssembler a;
    // One text with two characters, which must give two codes in the order of the text.
    a.text("k\xC3\xA9", 50);
    // The text is held because its press might still follow; waiting() shows that a later settle
    // is needed to release it.
    EXPECT_TRUE(a.waiting());
    a.settle(50 + KeyAssembler::kPairingMilliseconds);
    // 'k' keeps the US scan code of its key; 'é' has no key and comes with 0.
    EXPECT_EQ(drain(a), (std::vector<uint16_t> { 0x256B, 0x0082 }));
}

TEST(KeyAssembler, WithoutAnyTextFromTheSystemAPressFallsBackToItsKey)
{
    KeyAssembler a;
    a.keyDown(KeyStroke { KeyPosition::A, U'a', kShift }, 0);
    // One millisecond short of the pairing time the press must still be held, as its text could
    // yet come. The time itself is the first moment at which the fallback is allowed.
    a.settle(KeyAssembler::kPairingMilliseconds - 1);
    EXPECT_FALSE(a.hasCodes());
    a.settle(KeyAssembler::kPairingMilliseconds);
    // The fallback applies the modifiers itself: 'a' with Shift becomes 'A', 0x41.
    EXPECT_EQ(drain(a), (std::vector<uint16_t> { 0x1E41 }));
}

TEST(KeyAssembler, ResetForgetsHalfAKey)
{
    KeyAssembler a;
    // A complete pair, text first. Its code is drained, so that what is compared at the end comes
    // only from the steps after it.
    a.text("a", 0);
    a.keyDown(KeyStroke { KeyPosition::B, U'b', kNone }, 0);
    drain(a);
    // This press gets no text before the reset, so it is the half that has to be forgotten.
    a.keyDown(KeyStroke { KeyPosition::C, U'c', kNone }, 5);
    a.reset();
    a.text("c", 6);
    // Text without a press is released only when its own wait, begun at 6, has run out.
    a.settle(100);
    // The text after the reset stands alone (with its US key's scan code).
    EXPECT_EQ(drain(a), (std::vector<uint16_t> { 0x2E63 }));
}

TEST(KeyMapper, ScanCodesFollowThePosition)
{
    struct Case {
        int position;
        uint8_t scan;
    };
    // The layout and the modifiers play no part here. Keys without a scan code, and positions out
    // of range such as -1 and 10000, give 0, so a caller can pass on any number the window system
    // reports.
    const Case cases[] = {
        { KeyPosition::Escape, 0x01 }, { KeyPosition::Q, 0x10 },    { KeyPosition::A, 0x1E },
        { KeyPosition::M, 0x32 },      { KeyPosition::Grave, 0x29 }, { KeyPosition::Backslash, 0x2B },
        { KeyPosition::F1, 0x3B },     { KeyPosition::F10, 0x44 },   { KeyPosition::F11, 0x57 },
        { KeyPosition::Keypad0, 0x52 },   { KeyPosition::RightShift, 0x36 }, { KeyPosition::NonUsBackslash, 0x56 },
        { KeyPosition::LeftSystem, 0x00 },   { -1, 0x00 },                 { 10000, 0x00 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyMapper::scanCode(c.position), c.scan) << c.position;
}

TEST(KeyMapper, AltEnterAndCtrlF5AreTheWindowsOwn)
{
    using Command = KeyMapper::WindowCommand;
    struct Case {
        const char* name;
        int position;
        KeyModifiers modifiers;
        Command expected;
    };
    // The modifier has to stand alone: Ctrl and Alt together, written out as { false, true, true,
    // ... }, leave both keys to the program. Either Alt key will do for full screen, and so will
    // either Enter.
    const Case cases[] = {
        { "Alt+Enter", KeyPosition::Return, kAlt, Command::ToggleFullScreen },
        { "Right Alt+keypad Enter", KeyPosition::KeypadEnter, kRightAlt, Command::ToggleFullScreen },
        { "Ctrl+Alt+Enter", KeyPosition::Return, { false, true, true, false, false, false }, Command::ForTheProgram },
        { "Enter", KeyPosition::Return, kNone, Command::ForTheProgram },
        { "Ctrl+F5", KeyPosition::F5, kCtrl, Command::Screenshot },
        { "Ctrl+Alt+F5", KeyPosition::F5, { false, true, true, false, false, false }, Command::ForTheProgram },
        { "F5", KeyPosition::F5, kNone, Command::ForTheProgram },
        { "Ctrl+F6", KeyPosition::F6, kCtrl, Command::ForTheProgram },
    };
    // The character is 0 throughout, so position and modifiers alone must be enough to recognise a
    // command.
    for (const Case& c : cases)
        EXPECT_EQ(KeyMapper::windowCommand(KeyStroke { c.position, 0, c.modifiers }), c.expected) << c.name;
}

TEST(KeyMapper, UnicodeToCodePage437RoundTrips)
{
    // The way back succeeds only if no two of these bytes share a Unicode character; if they did,
    // one of them would come back as the other.
    for (int b = 0x20; b <= 0xFF; ++b) {
        if (b == 0x7F)
            continue;
        char32_t u = cp437ToUnicode(static_cast<uint8_t>(b));
        EXPECT_EQ(KeyMapper::unicodeToCp437(u), b) << b;
    }
    // 0 is the answer for a character that has no byte, and control characters such as carriage
    // return count among these. No byte tested above is 0, so the answer can't be mistaken for
    // one.
    EXPECT_EQ(KeyMapper::unicodeToCp437(0x20AC), 0);  // euro sign
    EXPECT_EQ(KeyMapper::unicodeToCp437(U'\r'), 0);
}

}  // namespace
}  // namespace bp::platform
