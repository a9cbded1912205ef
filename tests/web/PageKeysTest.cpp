/*
 * Checks how key events from a browser page become the 16-bit codes the program reads, and that
 * the page gives the same codes as the desktop. Each table row lists page events and the codes
 * they should make. codesOf sends the events through PageKeys and on into a KeyAssembler, while
 * desktopCodesOf hands a KeyAssembler the strokes a window system would give. The second table
 * runs both ways against one expected list. The last tests ask PageKeys directly for the
 * screenshot flag and for key positions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/KeyCodes.h"
#include "platform/web/PageKeys.h"
#include "support/CaseNames.h"
#include "platform/window/KeyAssembler.h"
#include "platform/window/KeyPosition.h"

namespace bp::platform {
namespace {

constexpr int kShift = PageKeys::kShift;
constexpr int kCtrl = PageKeys::kCtrl;
constexpr int kAlt = PageKeys::kAlt;
constexpr int kAltGraph = PageKeys::kAltGraph;
constexpr int kNumLock = PageKeys::kNumLock;

// One keydown event as the page reports it: KeyboardEvent.code, .key, the
// character the page passes on when .key is exactly one, the modifiers, and
// the key's character in the browser's keyboard map (0: the browser has none).
struct PageEvent {
    std::string code;
    std::string key;
    // Zero for keys whose .key is a name, such as Enter or Dead; Space does have a character.
    // desktopCodesOf sends text only when this is not zero.
    char32_t typed;
    int modifiers;
    // Rows that end after the modifiers leave this at 0, so they run as in a browser without a
    // keyboard map.
    char32_t mapped { 0 };
};

// The events fed to the shared key assembly as the web machine feeds them:
// the press, then its text, in the same millisecond.
std::vector<uint16_t> codesOf(const std::vector<PageEvent>& events)
{
    // One PageKeys serves all events of a case, because a press can tell it a key's own character
    // for later. In kSameCases a plain a on KeyQ comes first, and the a with AltGr after it is
    // then expected as AltA.
    PageKeys keys;
    KeyAssembler assembler;
    uint32_t now = 1000;
    for (const PageEvent& e : events) {
        const PageKeys::Press press = keys.press(e.code, e.typed, e.mapped, e.modifiers);
        // Stroke and text are tested separately, so a press can hand on one, both or neither. The
        // text passed on is the whole .key string, not the single character PageKeys was given.
        if (press.stroke)
            assembler.keyDown(press.key, now);
        if (press.text)
            assembler.text(e.key, now);
        // The clock moves on 100 ms and the assembler settles before the next event, so only a
        // press and its own text share a time.
        now += 100;
        assembler.settle(now);
    }
    std::vector<uint16_t> codes;
    // Codes are collected after the last event, so the comparison covers their order across
    // presses, and an extra code fails just as a missing one does.
    while (assembler.hasCodes())
        codes.push_back(assembler.takeCode());
    return codes;
}

struct KeyCase {
    const char* what;
    std::vector<PageEvent> events;
    std::vector<uint16_t> codes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of KeyCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class PageKeyCodes : public testing::TestWithParam<KeyCase> {};

TEST_P(PageKeyCodes, GiveTheKeyboardServiceCodes)
{
    EXPECT_EQ(codesOf(GetParam().events), GetParam().codes) << GetParam().what;
}

// The high byte of a code is the key's scan code, the low byte its character. KeyA gives 0x1E61:
// 0x1E for the position, 0x61 for a. With Z on KeyY the code is 0x157A, Y's 0x15 and z's 0x7A, and
// Ctrl makes the low byte 0x1A. Characters beyond ASCII are in code page 437, so é is 0x82.
// Without a position the scan code follows from the letter: q gives 0x1071.
const KeyCase kKeyCases[] = {
    { "a letter", { { "KeyA", "a", U'a', 0 } }, { 0x1E61 } },
    { "a capital with Shift", { { "KeyA", "A", U'A', kShift } }, { 0x1E41 } },
    { "Alt+X, Exit", { { "KeyX", "x", U'x', kAlt } }, { key::AltX } },
    { "Alt+F, the File menu", { { "KeyF", "f", U'f', kAlt } }, { key::AltF } },
    { "Alt+A on a layout with A where Q is: the letter counts", { { "KeyQ", "a", U'a', kAlt } }, { key::AltA } },
    { "a layout with Z where Y is: the position's scan code, the layout's letter",
      { { "KeyY", "z", U'z', 0 } }, { 0x157A } },
    { "Ctrl+Z there: the letter's control code", { { "KeyY", "z", U'z', kCtrl } }, { 0x151A } },
    { "Ctrl+R", { { "KeyR", "r", U'r', kCtrl } }, { key::CtrlR } },
    { "Ctrl+Shift+Z", { { "KeyZ", "Z", U'Z', kCtrl | kShift } }, { key::CtrlZ } },
    { "Enter, Esc, Space, Backspace",
      { { "Enter", "Enter", 0, 0 }, { "Escape", "Escape", 0, 0 }, { "Space", " ", U' ', 0 },
        { "Backspace", "Backspace", 0, 0 } },
      { key::Enter, key::Esc, key::Space, key::Backspace } },
    { "Tab and Shift+Tab", { { "Tab", "Tab", 0, 0 }, { "Tab", "Tab", 0, kShift } }, { key::Tab, key::ShiftTab } },
    { "arrows and pages",
      { { "ArrowLeft", "ArrowLeft", 0, 0 }, { "ArrowUp", "ArrowUp", 0, 0 }, { "PageDown", "PageDown", 0, 0 },
        { "PageUp", "PageUp", 0, 0 } },
      { key::Left, key::Up, key::PgDn, key::PgUp } },
    { "F1 and Alt+F1", { { "F1", "F1", 0, 0 }, { "F1", "F1", 0, kAlt } }, { key::F1, 0x6800 } },
    { "+ by its character wherever the layout has it", { { "Equal", "+", U'+', kShift } }, { 0x0D2B } },
    { "the keypad's +", { { "NumpadAdd", "+", U'+', 0 } }, { key::KeypadPlus } },
    { "keypad 7 with and without Num Lock",
      { { "Numpad7", "7", U'7', kNumLock }, { "Numpad7", "Home", 0, 0 } }, { 0x4737, key::Home } },
    { "a dead key, then the letter it makes", { { "BracketLeft", "Dead", 0, 0 }, { "KeyE", "é", U'é', 0 } },
      { 0x1282 } },
    { "AltGr typing another character than the key's own",
      { { "KeyQ", "@", U'@', kAltGraph } }, { 0x1040 } },
    { "AltGr typing the key's own character is Alt", { { "KeyX", "x", U'x', kAltGraph } }, { key::AltX } },
    { "a key without a position (an on-screen keyboard's)", { { "", "q", U'q', 0 } }, { 0x1071 } },
    { "a modifier alone gives nothing", { { "ShiftLeft", "Shift", 0, kShift } }, {} },
    { "Ctrl+F5 is the screenshot, no key", { { "F5", "F5", 0, kCtrl } }, {} },
};

// The test names are made from the descriptions. GoogleTest refuses duplicate names within a
// suite, so a new row needs a description that still differs after namePart.
INSTANTIATE_TEST_SUITE_P(Table, PageKeyCodes, testing::ValuesIn(kKeyCases),
                         [](const auto& caseInfo) { return bp::test::namePart(caseInfo.param.what); });

// The same presses on the desktop: the window system gives the key's
// position, the layout's own character for it (the digit row's digits on
// every layout) and the modifiers, then the text the press types.
struct DesktopPress {
    char32_t own;
    KeyModifiers modifiers;
};

// Only the position and the text come from the page event; the own character and the modifiers
// come from presses, which must therefore have an entry for each event.
std::vector<uint16_t> desktopCodesOf(const std::vector<PageEvent>& events, const std::vector<DesktopPress>& presses)
{
    KeyAssembler assembler;
    uint32_t now = 1000;
    for (std::size_t i = 0; i < events.size(); ++i) {
        assembler.keyDown(KeyStroke { PageKeys::positionOf(events[i].code), presses[i].own, presses[i].modifiers }, now);
        // Text follows Ctrl combinations too: Ctrl+Shift+minus also sends _, and the expected list
        // still holds only 0x0C1F.
        if (events[i].typed != 0)
            assembler.text(events[i].key, now);
        now += 100;
        assembler.settle(now);
    }
    std::vector<uint16_t> codes;
    while (assembler.hasCodes())
        codes.push_back(assembler.takeCode());
    return codes;
}

// These values go by the order of the fields in KeyModifiers: Shift, Ctrl, Alt, AltGr, then two
// that stay false here. Reordering those fields would change the meaning of these constants
// without a compile error.
constexpr KeyModifiers kDesktopPlain {};
constexpr KeyModifiers kDesktopShift { true, false, false, false, false, false };
constexpr KeyModifiers kDesktopCtrl { false, true, false, false, false, false };
constexpr KeyModifiers kDesktopCtrlShift { true, true, false, false, false, false };
constexpr KeyModifiers kDesktopAltShift { true, false, true, false, false, false };
constexpr KeyModifiers kDesktopAltGr { false, false, false, true, false, false };

struct SameCase {
    const char* what;
    std::vector<PageEvent> events;
    std::vector<DesktopPress> desktop;
    // Not always one code for each event: with ß on the Minus key the plain press gives 0x0CE1,
    // and Ctrl+Shift on the same key adds nothing.
    std::vector<uint16_t> codes;
};

void PrintTo(const SameCase& c, std::ostream* os) { *os << c.what; }

class PageKeysAsOnTheDesktop : public testing::TestWithParam<SameCase> {};

TEST_P(PageKeysAsOnTheDesktop, GiveTheDesktopWindowsCodes)
{
    const SameCase& c = GetParam();
    // Must stop the test here, since desktopCodesOf indexes the presses by event and would read
    // past the end of a shorter list.
    ASSERT_EQ(c.events.size(), c.desktop.size()) << c.what;
    // Each side is compared with the table and not with the other side, so a failure tells which
    // one is off, and both being wrong alike cannot pass.
    EXPECT_EQ(desktopCodesOf(c.events, c.desktop), c.codes) << c.what << ": on the desktop";
    EXPECT_EQ(codesOf(c.events), c.codes) << c.what << ": in the page";
}

// Shift and AltGr change KeyboardEvent.key but not the key's own character,
// which Ctrl, Alt and AltGr combinations are made of.
const SameCase kSameCases[] = {
    { "Ctrl+Shift+minus with a keyboard map", { { "Minus", "_", U'_', kCtrl | kShift, U'-' } },
      { { U'-', kDesktopCtrlShift } }, { 0x0C1F } },
    { "Ctrl+Shift+2 without a keyboard map", { { "Digit2", "@", U'@', kCtrl | kShift } },
      { { U'2', kDesktopCtrlShift } }, { key::Ctrl2 } },
    { "Ctrl+2 where the layout puts another character on the digit row",
      { { "Digit2", "\xC3\xA9", U'\u00E9', kCtrl, U'\u00E9' } }, { { U'2', kDesktopCtrl } }, { key::Ctrl2 } },
    { "Ctrl+Shift on a key whose own character an earlier press told",
      { { "Minus", "\xC3\x9F", U'\u00DF', 0 }, { "Minus", "?", U'?', kCtrl | kShift } },
      { { U'\u00DF', kDesktopPlain }, { U'\u00DF', kDesktopCtrlShift } }, { 0x0CE1 } },
    { "Shift with a keyboard map types the shifted character", { { "Equal", "+", U'+', kShift, U'=' } },
      { { U'=', kDesktopShift } }, { 0x0D2B } },
    { "Alt+Shift+A with A where Q is", { { "KeyQ", "A", U'A', kAlt | kShift, U'a' } },
      { { U'a', kDesktopAltShift } }, { key::AltA } },
    { "AltGr typing the key's own character with a keyboard map: Alt+A with A where Q is",
      { { "KeyQ", "a", U'a', kAltGraph, U'a' } }, { { U'a', kDesktopAltGr } }, { key::AltA } },
    { "AltGr typing the key's own character an earlier press told",
      { { "KeyQ", "a", U'a', 0 }, { "KeyQ", "a", U'a', kAltGraph } },
      { { U'a', kDesktopPlain }, { U'a', kDesktopAltGr } }, { 0x1061, key::AltA } },
    { "AltGr typing another character on a layout with A where Q is",
      { { "KeyQ", "\xC3\xA6", U'\u00E6', kAltGraph, U'a' } }, { { U'a', kDesktopAltGr } }, { 0x1091 } },
    { "AltGr reported with Ctrl and Alt is AltGr", { { "KeyQ", "@", U'@', kCtrl | kAlt | kAltGraph, U'q' } },
      { { U'q', kDesktopAltGr } }, { 0x1040 } },
};

INSTANTIATE_TEST_SUITE_P(Table, PageKeysAsOnTheDesktop, testing::ValuesIn(kSameCases),
                         [](const auto& caseInfo) { return bp::test::namePart(caseInfo.param.what); });

// Shift may join Ctrl without changing the result, but Alt with Ctrl makes F5 no screenshot. The
// zeros are the typed and the mapped character, as F5 has neither.
TEST(PageKeys, CtrlF5IsTheScreenshotAndPlainF5AKey)
{
    PageKeys keys;
    EXPECT_TRUE(keys.press("F5", 0, 0, kCtrl).screenshot);
    EXPECT_TRUE(keys.press("F5", 0, 0, kCtrl | kShift).screenshot);
    EXPECT_FALSE(keys.press("F5", 0, 0, 0).screenshot);
    EXPECT_FALSE(keys.press("F5", 0, 0, kCtrl | kAlt).screenshot);
}

TEST(PageKeys, PositionsOfEveryNamedKindOfKey)
{
    struct Case {
        const char* code;
        int position;
    };
    // Zero stands for no position. The rejected names sit at the edges of the accepted ones: F0
    // and F13 on either side of F1 to F12, a lower-case letter, one letter too many, and prefixes
    // with nothing after them.
    const Case cases[] = {
        { "KeyA", KeyPosition::A },         { "KeyZ", KeyPosition::Z },
        { "Digit1", KeyPosition::Digit1 },  { "Digit9", KeyPosition::Digit9 },
        { "Digit0", KeyPosition::Digit0 },  { "F1", KeyPosition::F1 },
        { "F10", KeyPosition::F10 },        { "F12", KeyPosition::F12 },
        { "Numpad1", KeyPosition::Keypad1 }, { "Numpad0", KeyPosition::Keypad0 },
        { "NumpadDecimal", KeyPosition::KeypadPeriod }, { "IntlBackslash", KeyPosition::NonUsBackslash },
        { "AltRight", KeyPosition::RightAlt },
        // Names the program does not tell apart, and no names at all.
        { "F13", 0 }, { "F0", 0 }, { "F", 0 }, { "Keya", 0 }, { "KeyAB", 0 }, { "Digit", 0 },
        { "Numpad", 0 }, { "NumpadEqual", 0 }, { "", 0 }, { "Unidentified", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageKeys::positionOf(c.code), c.position) << c.code;
}

}  // namespace
}  // namespace bp::platform
