/*
 * Turns one seed into an endless stream of input steps. next() hands out the front of a queue and,
 * once that is empty, has makeAction() draw a weighted kind of action, which queues its steps and
 * logs a line for the failure report. Every draw comes from one random engine, shared with outside
 * callers of below(), so the order and number of draws are part of the stream: a draw added or
 * removed anywhere changes all that follows. The last queued pointer position is remembered too,
 * so that drags and small moves go on from there.
 */
#include "SoakGenerator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>

#include "platform/KeyCodes.h"
#include "platform/UsKeyboard.h"

namespace bp::soak {

namespace {

using platform::InputStep;
using Kind = platform::InputStep::Kind;
namespace key = platform::key;

// Every key some part of the program acts on.
constexpr std::array<uint16_t, 53> kProgramKeys = {
    key::AltF, key::AltB, key::AltC, key::AltA, key::AltM, key::AltX,
    key::Enter, key::Esc, key::Space, key::Left, key::Right, key::Up,
    key::Down, key::PgUp, key::PgDn, key::CtrlR, key::Tab, key::ShiftTab,
    key::Backspace, key::Delete, key::Home, key::End, key::Insert,
    key::KeypadPlus, key::KeypadMinus, key::CtrlS, key::AltY, key::AltN, key::AltO, key::F1,
    platform::usKeyCode('x'), platform::usKeyCode('X'), platform::usKeyCode('y'), platform::usKeyCode('Y'), platform::usKeyCode('+'), platform::usKeyCode('-'),
    platform::usKeyCode('='), platform::usKeyCode('_'), key::AltR, platform::usKeyCode('r'), platform::usKeyCode('R'), platform::usKeyCode('g'),
    platform::usKeyCode('G'), platform::usKeyCode('b'), platform::usKeyCode('B'), key::CtrlZ, key::CtrlY, key::CtrlZ,
    key::CtrlY, key::LowerF, key::UpperF, key::LowerO, key::UpperO,
};

// The items of each menu, by title (File, Bit-Map, Colors, Animation, Misc).
constexpr std::array<uint16_t, 5> kMenuKeys = { key::AltF, key::AltB, key::AltC,
                                                key::AltA, key::AltM };
// Indexed together with kMenuKeys, so both tables must keep the same order.
constexpr std::array<int, 5> kMenuItems = { 8, 10, 1, 2, 3 };

// Good and malformed sequences side by side: rising and falling ranges, repeats, missing numbers,
// stray blanks and values at the edge of 16 bits (65535 and 65536).
constexpr std::array<std::string_view, 30> kSequences = {
    "1", "1-5", "5-1", "1,3,5", "2-4,1", "1-60", "60-1", "1-99", "3,3,3", "1-2,2-1", "10-20,5",
    "", "0", "61", "1-", "-", "-3", "a", "1,,2", "99999", "1-2-3", " ", " 1 - 3 ", "1 2", ",", "1,",
    "65536", "1-65535", "0-0", "2 ,3",
};
constexpr std::array<std::string_view, 14> kNumbers = {
    "1", "2", "60", "0", "61", "99", "100", "-1", "65535", "007", "24", "x", "", "  5",
};
// Includes 1 and 65, the values just outside the 2 to 64 that fillForm() draws as sizes.
constexpr std::array<std::string_view, 16> kSizes = {
    "2", "64", "1", "65", "24", "8", "16", "32", "0", "-5", "999", "abc", "3", "63", "", "2.5",
};
// The order counts: fillForm() takes its names from the first five entries only, so a new name
// belongs further down unless forms should get it too.
constexpr std::array<std::string_view, 18> kFileNames = {
    "A.PCX", "B.PCX", "SHEET1.PCX", "C", "SUB/D.PCX", "SUB", "MISSING.PCX", "JUNK.BIN", "EMPTY",
    "P1.PAL", "P2.PAL", "a.pcx", "NO/SUCH/E.PCX", "ABCDEFGHIJKLMNOPQRSTUVWXYZ.PCX",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ12.PCX", ".", "SUB/P3.PAL", "MANUAL.DOC",
};
// Typed on purpose, so that the checks of the protected files after each command and run have
// something to catch.
constexpr std::array<std::string_view, 3> kProtectedNames = { "DEFAULT.PAL", "MELBAX.DAT", "VORLUNE.DAT" };

constexpr uint16_t keyCode(uint8_t scan, char character)
{
    // The scan code goes in the high byte and the character in the low one: 0x1E and 'a' (0x61)
    // give 0x1E61. Without the cast to uint8_t a negative char would be sign-extended and
    // overwrite the scan code.
    return static_cast<uint16_t>((scan << 8) | static_cast<uint8_t>(character));
}

// The key code that types `c` on a US keyboard, 0 for none.
uint16_t keyForCharacter(char c)
{
    // Both cases of a letter share one scan code, and the character itself carries the case.
    if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
        const int letter = std::tolower(static_cast<unsigned char>(c)) - 'a';
        return keyCode(platform::kUsLetterScans[letter], c);
    }
    // A character's place in the plain or the shifted string is also its index in the scan table.
    // One table serves both, so the two strings must stay aligned key by key.
    auto at = platform::kUsPlain.find(c);
    if (at == std::string_view::npos)
        at = platform::kUsShifted.find(c);
    if (at != std::string_view::npos)
        return keyCode(platform::kUsPunctuationScans[at], c);
    // The 0 tells type() to leave the character out.
    return c == ' ' ? key::Space : 0;
}

// Typed characters that would lead out of the soak's folder.
bool leadsOutOfFolder(char c) { return c == '/' || c == '\\'; }

}  // namespace

SoakGenerator::SoakGenerator(uint64_t seed)
    : m_random(seed)
{
    // At full size from the start, so that m_logNext is both the next slot to write and the oldest
    // one. Slots not yet used keep poll 0.
    m_log.resize(kLogged);
}

// The engine's output is fixed by the C++ standard and the remainder is plain arithmetic, so a
// draw does not depend on the standard library, as one through a standard distribution could. The
// bias of the remainder is negligible for the small n used here.
uint32_t SoakGenerator::below(uint32_t n) { return static_cast<uint32_t>(m_random() % n); }

InputStep SoakGenerator::next()
{
    // A loop, because an action may queue nothing: typeText() with no clearing, no text and no
    // closing key adds no step.
    while (m_pending.empty())
        makeAction();
    // Counted before the step is handed out, so stepsMade() already includes the step that the
    // program is about to act on.
    ++m_steps;
    const InputStep step = m_pending.front();
    m_pending.pop_front();
    return step;
}

void SoakGenerator::push(Kind kind, int x, int y, uint16_t value)
{
    // Only these two kinds carry a position. It is clamped to the 320 x 200 screen and remembered
    // at once, while the step is still queued, so callers can add offsets to m_x and m_y without
    // checking the edges: 10 to the left of x = 3 becomes 0.
    if (kind == Kind::MoveTo || kind == Kind::ReleaseAt) {
        m_x = std::clamp(x, 0, 319);
        m_y = std::clamp(y, 0, 199);
        x = m_x;
        y = m_y;
    }
    m_pending.push_back(InputStep { kind, x, y, value });
}

void SoakGenerator::log(std::string what)
{
    // Actions are made only when the queue is empty, so the first step of this one will be number
    // m_steps + 1. That holds even though the log is written after the steps are queued.
    m_log[m_logNext] = Logged { m_steps + 1, std::move(what) };
    // Wraps round after kLogged entries and overwrites the oldest.
    m_logNext = (m_logNext + 1) % kLogged;
}

std::string SoakGenerator::recentActions() const
{
    std::ostringstream out;
    for (std::size_t i = 0; i < kLogged; ++i) {
        // Starting at m_logNext gives the oldest entry first, whether or not the ring has wrapped.
        const Logged& entry = m_log[(m_logNext + i) % kLogged];
        if (entry.poll != 0)
            out << "  poll " << entry.poll << ": " << entry.what << '\n';
    }
    return out.str();
}

void SoakGenerator::makeAction()
{
    // The bounds below are cumulative, so the gap between two of them is the chance in percent:
    // programKey() gets 46 to 63, which is 18 in 100. Widening one band narrows its neighbour
    // unless the later bounds move as well.
    const uint32_t pick = below(100);
    if (pick < 10)
        moveAnywhere();
    else if (pick < 20)
        moveNear();
    else if (pick < 27)
        clickIn(0, 0, 319, 199, 1);
    else if (pick < 31) {
        // The pixel editor, now and then with Shift (a line) or Ctrl (a fill).
        if (below(3) == 0)
            toolClick();
        else
            clickIn(5, 19, 155, 195, below(4) == 0 ? 2 : 1);
    }
    else if (pick < 34)
        clickIn(160, 20, 314, 199, 1);  // the sprite list and the picker
    else if (pick < 36)
        clickIn(0, 0, 319, 199, 2);
    else if (pick < 42)
        drag();
    else if (pick < 46) {
        // From 1 to 6 polls without input.
        const int polls = 1 + static_cast<int>(below(6));
        for (int i = 0; i < polls; ++i)
            push(Kind::Idle, 0, 0, 0);
        log("idle " + std::to_string(polls));
    } else if (pick < 64)
        programKey();
    else if (pick < 74)
        chooseFromMenu();
    else if (pick < 77)
        chooseWithPointer();
    else if (pick < 87)
        typeText();
    else if (pick < 93)
        fillForm();
    else if (pick < 99)
        randomKey();
    else {
        // The window's close button, or a termination signal.
        push(Kind::CloseRequest, 0, 0, 0);
        log("close request");
    }
}

void SoakGenerator::moveAnywhere()
{
    push(Kind::MoveTo, static_cast<int>(below(320)), static_cast<int>(below(200)), 0);
    log("move to " + std::to_string(m_x) + "," + std::to_string(m_y));
}

void SoakGenerator::moveNear()
{
    // A short walk: push() updates the position at once, so each of the 1 to 5 moves starts where
    // the one before it ended, up to 10 pixels away in each direction.
    const int steps = 1 + static_cast<int>(below(5));
    for (int i = 0; i < steps; ++i)
        push(Kind::MoveTo, m_x + static_cast<int>(below(21)) - 10, m_y + static_cast<int>(below(21)) - 10, 0);
    log("move near to " + std::to_string(m_x) + "," + std::to_string(m_y));
}

void SoakGenerator::clickIn(int x1, int y1, int x2, int y2, uint16_t buttons)
{
    // Both ends of the range count, hence the + 1: 5 to 155 draws below(151). The second corner
    // must not lie before the first, or the unsigned difference would no longer be the width.
    const int x = x1 + static_cast<int>(below(static_cast<uint32_t>(x2 - x1 + 1)));
    const int y = y1 + static_cast<int>(below(static_cast<uint32_t>(y2 - y1 + 1)));
    push(Kind::MoveTo, x, y, 0);
    push(Kind::Press, 0, 0, buttons);
    // The button stays down for 0 to 3 extra polls, so some clicks are let go on the very next
    // poll and others are held.
    for (uint32_t held = below(4); held > 0; --held)
        push(Kind::Idle, 0, 0, 0);
    push(Kind::Release, 0, 0, buttons);
    log("click " + std::to_string(buttons) + " at " + std::to_string(x) + "," + std::to_string(y));
}

void SoakGenerator::toolClick()
{
    static constexpr std::array<uint8_t, 3> kHeld = { platform::Machine::kLeftShift, platform::Machine::kCtrl,
                                                      platform::Machine::kLeftShift | platform::Machine::kCtrl };
    const uint8_t held = kHeld[below(kHeld.size())];
    // Queued directly, since push() has no parameter for the held keys.
    m_pending.push_back(InputStep { Kind::HoldKeys, 0, 0, 0, held });
    clickIn(5, 19, 155, 195, 1);
    // The held keys are let go after the click's last step, so that they cover the press, the hold
    // and the release and do not carry over into the next action.
    m_pending.push_back(InputStep { Kind::HoldKeys, 0, 0, 0, 0 });
    // clickIn() has already logged the click, so this action takes two entries of the log, both
    // with the same poll.
    log(std::string(held == platform::Machine::kCtrl       ? "Ctrl"
                    : held == platform::Machine::kLeftShift ? "Shift"
                                                            : "Ctrl+Shift") +
        "+click");
}

void SoakGenerator::drag()
{
    // Buttons 2 come with a chance of 20%, 3 with 8% (a tenth of the other 80%) and 1 with 72%.
    const uint16_t buttons = below(5) == 0 ? 2 : (below(10) == 0 ? 3 : 1);
    // Taken before the moves are queued, because each of them changes m_x and m_y.
    const std::string from = std::to_string(m_x) + "," + std::to_string(m_y);
    push(Kind::Press, 0, 0, buttons);
    const int moves = 2 + static_cast<int>(below(12));
    // One drift of -7 to 7 for the whole drag, to which each move adds a jitter of -2 to 2. The
    // drag thus keeps a rough direction: with dx = 5 each move goes 3 to 7 pixels right until the
    // edge stops it.
    const int dx = static_cast<int>(below(15)) - 7;
    const int dy = static_cast<int>(below(15)) - 7;
    for (int i = 0; i < moves; ++i)
        push(Kind::MoveTo, m_x + dx + static_cast<int>(below(5)) - 2, m_y + dy + static_cast<int>(below(5)) - 2, 0);
    // One drag in three ends with a step that moves and lets go at once, so the last stretch
    // arrives together with the release.
    if (below(3) == 0)
        push(Kind::ReleaseAt, m_x + dx, m_y + dy, buttons);
    else
        push(Kind::Release, 0, 0, buttons);
    log("drag " + std::to_string(buttons) + " from " + from + " to " + std::to_string(m_x) + "," +
        std::to_string(m_y));
}

void SoakGenerator::programKey()
{
    const uint16_t code = kProgramKeys[below(kProgramKeys.size())];
    key(code);
    std::ostringstream what;
    what << "key 0x" << std::hex << code;
    log(what.str());
}

void SoakGenerator::chooseFromMenu()
{
    const uint32_t menu = below(kMenuKeys.size());
    // From no Down at all to as many as the menu has items: 0 to 8 for the first menu.
    const uint32_t downs = below(static_cast<uint32_t>(kMenuItems[menu]) + 1);
    key(kMenuKeys[menu]);
    for (uint32_t i = 0; i < downs; ++i)
        key(key::Down);
    // Before :: only namespaces and types are looked up, so key::Enter finds the namespace
    // although the member function key() has the same name.
    key(key::Enter);
    log("menu " + std::to_string(menu + 1) + ", down " + std::to_string(downs) + ", Enter");
}

void SoakGenerator::chooseWithPointer()
{
    const int titleX = static_cast<int>(below(240));
    push(Kind::MoveTo, titleX, 4 + static_cast<int>(below(10)), 0);
    push(Kind::Press, 0, 0, 1);
    push(Kind::Release, 0, 0, 1);
    // From 10 pixels left of the title to 29 right of it. It may be negative here: push() clamps
    // the step, while the log shows the number as drawn.
    const int itemX = titleX + static_cast<int>(below(40)) - 10;
    const int itemY = 20 + static_cast<int>(below(110));
    // After a full click on the title, either a second press there is dragged by way of half the
    // item's height and let go on the item, or the item gets a click of its own.
    const bool dragged = below(2) == 0;
    if (dragged) {
        push(Kind::Press, 0, 0, 1);
        push(Kind::MoveTo, itemX, itemY / 2, 0);
        push(Kind::ReleaseAt, itemX, itemY, 1);
    } else {
        push(Kind::MoveTo, itemX, itemY, 0);
        push(Kind::Press, 0, 0, 1);
        push(Kind::Release, 0, 0, 1);
    }
    log(std::string(dragged ? "drag" : "click") + " menu title at " + std::to_string(titleX) + ", item at " +
        std::to_string(itemX) + "," + std::to_string(itemY));
}

std::string SoakGenerator::textToType()
{
    // Each of the seven kinds is equally likely, the default being the seventh.
    switch (below(7)) {
    case 0: return std::string(kSequences[below(kSequences.size())]);
    case 1: return std::string(kNumbers[below(kNumbers.size())]);
    case 2: return std::string(kSizes[below(kSizes.size())]);
    case 3: return std::string(kFileNames[below(kFileNames.size())]);
    case 4: {
        // A protected name in any case, now and then reached through "./".
        std::string name(kProtectedNames[below(kProtectedNames.size())]);
        // A coin for each letter gives mixed spellings such as "MeLbAX.dat", so a guard that
        // compares exact names would be found out.
        for (char& c : name)
            if (below(2) == 0)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return below(8) == 0 ? "./" + name : name;
    }
    case 5: {
        std::string text;
        for (uint32_t n = below(40); n > 0; --n) {
            // Printable ASCII, 32 to 126. Slashes are dropped rather than drawn again, so the text
            // may be shorter than the number drawn.
            char c = static_cast<char>(32 + below(95));
            if (!leadsOutOfFolder(c))
                text += c;
        }
        return text;
    }
    default: {
        // A sequence made from pieces, good or not.
        std::string text;
        // One to five pieces, each a number or a range, joined by a comma or now and then a dash.
        // 12, then 5-40, then a dash and 7 give "12,5-40-7", which is malformed in the same way as
        // "1-2-3".
        for (uint32_t n = 1 + below(5); n > 0; --n) {
            if (!text.empty())
                text += below(6) == 0 ? "-" : ",";
            text += std::to_string(below(70));
            if (below(4) == 0)
                text += "-" + std::to_string(below(70));
        }
        return text;
    }
    }
}

void SoakGenerator::type(std::string_view text)
{
    for (char c : text) {
        const uint16_t code = keyForCharacter(c);
        // Characters without a key are left out silently, while the callers log the text as it was
        // asked for.
        if (code != 0)
            key(code);
    }
}

void SoakGenerator::typeText()
{
    // Clear the field first, or add to what it holds.
    const uint32_t clearing = below(3);
    // The cursor goes to the end before erasing backwards, or to the start before deleting
    // forwards. The 32 strokes match the longest name in kFileNames.
    if (clearing == 1) {
        key(key::End);
        for (int i = 0; i < 32; ++i)
            key(key::Backspace);
    } else if (clearing == 2) {
        key(key::Home);
        for (int i = 0; i < 32; ++i)
            key(key::Delete);
    }
    const std::string text = textToType();
    type(text);
    // Enter and Tab each follow in a third of the cases, Esc in a sixth, and in the last sixth the
    // field is left as typed for the next action to meet.
    const uint32_t after = below(6);
    if (after < 2)
        key(key::Enter);
    else if (after < 4)
        key(key::Tab);
    else if (after == 4)
        key(key::Esc);
    log("type \"" + text + "\"" + (clearing != 0 ? " into a cleared field" : "") +
        (after < 2 ? ", Enter" : after < 4 ? ", Tab" : after == 4 ? ", Esc" : ""));
}

// Every field of a form in turn, each cleared and given a value that is
// mostly one the field takes (a size, a count, a sprite number, a name).
void SoakGenerator::fillForm()
{
    const uint32_t fields = 1 + below(5);
    std::string what = "fill " + std::to_string(fields) + " fields:";
    for (uint32_t i = 0; i < fields; ++i) {
        // No Tab before the first field, so filling starts wherever the focus is.
        if (i != 0)
            key(key::Tab);
        key(key::End);
        for (int n = 0; n < 32; ++n)
            key(key::Backspace);
        std::string text;
        // In 40% of the fields a number from 2 to 64, in 20% one from 1 to 99, in 20% one of the
        // first five file names, and in the rest whatever textToType() gives, good or bad.
        const uint32_t kind = below(10);
        if (kind < 4)
            text = std::to_string(2 + below(63));
        else if (kind < 6)
            text = std::to_string(1 + below(99));
        else if (kind < 8)
            text = std::string(kFileNames[below(5)]);
        else
            text = textToType();
        type(text);
        what += " \"" + text + "\"";
    }
    // One form in five is left open, so that later actions fall into a half-finished dialog.
    if (below(5) != 0) {
        key(key::Enter);
        what += ", Enter";
    }
    log(what);
}

void SoakGenerator::randomKey()
{
    uint16_t code = static_cast<uint16_t>(below(0x10000));
    // The low byte is the character typed. A slash is taken out and the scan code kept, so 0x352F
    // becomes 0x3500; otherwise random keys could spell a path out of the folder.
    if (leadsOutOfFolder(static_cast<char>(code & 0xFF)))
        code = static_cast<uint16_t>(code & 0xFF00);
    key(code);
    std::ostringstream what;
    what << "random key 0x" << std::hex << code;
    log(what.str());
}

}  // namespace bp::soak
