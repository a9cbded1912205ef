// The colour editor on its own, over a busy screen: where its controls stand,
// what its buttons and keys do to the colour table and to the palette it
// writes, and that it leaves the screen as it found it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gfx/Primitives.h"
#include "platform/KeyCodes.h"
#include "platform/UsKeyboard.h"
#include "sprite/ColourEditor.h"
#include "support/CaseNames.h"
#include "ui/UiFixture.h"

namespace bp::sprite {
namespace {

using Rect = std::array<int16_t, 4>;
using Rgb = std::array<uint8_t, 3>;
using ui::test::Screen;
namespace key = platform::key;

// Its three bytes start at offset 40 * 3 = 120 in both the palette and the colour table.
constexpr uint8_t kIndex = 40;

// Centres of the controls with the dialog at (25, 25)-(295, 180).
constexpr int kLabelX = 75;
// Middles of the label panels: the first spans y 50 to 66, so 58, and the next ones follow 20
// lines apart.
constexpr int kLabelY[3] { 58, 78, 98 };
// Button n spans x from 50 + 55 * n to 100 + 55 * n, which puts its middle at 75 + 55 * n. In
// order they step by -10, -1, +1 and +10, so clickStep(m, 3) adds ten.
constexpr int kStepX[4] { 75, 130, 185, 240 };
constexpr int kStepY = 118;
constexpr int kResetX = 160, kResetY = 143;
// OK spans x 63 to 121 and Cancel 198 to 256, both y 159 to 175. The layout test checks these
// rectangles, so a changed layout means changing these centres too.
constexpr int kOkX = 92, kCancelX = 227, kButtonY = 167;

// As an array the corners compare with == in one go, and gtest prints all four numbers when they
// differ.
Rect rectOf(const ui::Region& r)
{
    Rect rect {};
    {
        const ui::Rect got = r.getRect();
        rect[0] = got.x1;
        rect[1] = got.y1;
        rect[2] = got.x2;
        rect[3] = got.y2;
    }
    return rect;
}

// Holds the two places a colour lives in: the machine's colour table, which the dialog changes
// while it is open, and the palette bytes, which change when OK is chosen. The tests look at them
// separately through tableEntry and paletteEntry.
class ColourEditorTest : public ui::test::UiTest {
protected:
    ColourEditorTest()
    {
        // Palette and colour table start out equal, so a test that never calls startFrom can still
        // expect the same entry in both.
        machine.readColours(palette.data());
        showPointer();
    }

    std::unique_ptr<ColourEditor> makeEditor(uint8_t index = kIndex)
    {
        // The editor gets a pointer to the fixture's palette, so what OK writes can be read back
        // there. Changes made by startFrom have to come before the editor that is to start from
        // them.
        return std::make_unique<ColourEditor>(ui::Rect { 25, 25, 295, 180 }, ui::Colours { 7, 15, 8 }, 2, ui::DrawContext { screen, &font }, ui::Caption { "Edit Color", 1 }, 3, palette.data(), index);
    }

    // Entry kIndex of the palette holds `bytes`, the colour table their low bits.
    void startFrom(const Rgb& bytes)
    {
        std::copy(bytes.begin(), bytes.end(), palette.begin() + kIndex * 3);
        // The table takes six bits for each component: 0xC5 in the palette becomes 5 here, while
        // the palette keeps the full byte.
        machine.setColour(kIndex, bytes[0] & 0x3F, bytes[1] & 0x3F, bytes[2] & 0x3F);
        watched.accept();
    }

    Rgb tableEntry(uint8_t index = kIndex) const
    {
        const auto& c = machine.colours();
        return { c[index * 3u], c[index * 3u + 1], c[index * 3u + 2] };
    }
    Rgb paletteEntry(uint8_t index = kIndex) const
    {
        return { palette[index * 3u], palette[index * 3u + 1], palette[index * 3u + 2] };
    }

    // Whether the screen shows `value` as component i's value: exactly its
    // glyphs in colour 1 on the face, three glyphs wide.
    ::testing::AssertionResult showsValue(const ColourEditor& e, int16_t i, int value) const
    {
        int16_t x = 0, y = 0;
        e.valuePosition(i, x, y);
        // Draws the value as it should look into a blank surface of its own at the same position,
        // then compares that small area with the real screen. The face is filled first, as it
        // would otherwise wipe out the text.
        std::vector<uint8_t> expected(gfx::kSurfaceBytes, 0);
        gfx::fillRect(x, y, static_cast<int16_t>(x + 23), static_cast<int16_t>(y + 7), 7, expected.data());
        gfx::drawText(font, x, y, 1, std::to_string(value).c_str(), expected.data());
        // The area is 24 by 8 pixels although values up to 63 need two glyphs at most, so a digit
        // left over from a longer value is found as well.
        for (int dy = 0; dy < 8; ++dy)
            for (int dx = 0; dx < 24; ++dx)
                if (at(x + dx, y + dy) != expected[static_cast<std::size_t>((y + dy) * 320 + x + dx)])
                    return ::testing::AssertionFailure()
                           << "component " << i << " does not show " << value << " at (" << x + dx << ", " << y + dy
                           << ")";
        return ::testing::AssertionSuccess();
    }

    // The top-left corner of a panel's border: 15 raised, 8 sunken.
    uint8_t corner(const ui::Region& r) const
    {
        const Rect rect = rectOf(r);
        return at(rect[0], rect[1]);
    }

    std::array<uint8_t, gfx::kPaletteBytes> palette {};
};

TEST_F(ColourEditorTest, ControlsStandWhereTheLayoutSays)
{
    auto e = makeEditor();
    EXPECT_EQ(rectOf(e->label(0)), (Rect { 50, 50, 100, 66 }));
    EXPECT_EQ(rectOf(e->label(1)), (Rect { 50, 70, 100, 86 }));
    EXPECT_EQ(rectOf(e->label(2)), (Rect { 50, 90, 100, 106 }));
    const char* labels[] { "Red", "Green", "Blue" };
    const char* steps[] { "-10", "-1", "+1", "+10" };
    for (int16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(e->label(i).getCaption(), labels[i]);
        int16_t x = 0, y = 0;
        e->valuePosition(i, x, y);
        EXPECT_EQ(x, 135);
        // Five lines below the top of the label in the same row: 55, 75 and 95.
        EXPECT_EQ(y, 55 + 20 * i);
    }
    for (int16_t n = 0; n < 4; ++n) {
        EXPECT_EQ(rectOf(e->stepButton(n)), (Rect { static_cast<int16_t>(50 + 55 * n), 110,
                                                    static_cast<int16_t>(100 + 55 * n), 126 }));
        EXPECT_EQ(e->stepButton(n).getCaption(), steps[n]);
    }
    EXPECT_EQ(rectOf(e->resetButton()), (Rect { 135, 135, 185, 151 }));
    EXPECT_EQ(e->resetButton().getCaption(), "Reset");
    Rect swatch {};
    {
        const ui::Rect got = e->swatchRect();
        swatch[0] = got.x1;
        swatch[1] = got.y1;
        swatch[2] = got.x2;
        swatch[3] = got.y2;
    }
    EXPECT_EQ(swatch, (Rect { 200, 50, 270, 106 }));
    // OK and Cancel as the dialog places them for this rectangle and margin.
    ASSERT_EQ(e->getButtonCount(), 2);
    EXPECT_EQ(e->getButtonValue(0), ui::Button::OK);
    EXPECT_EQ(e->getButtonValue(1), ui::Button::Cancel);
    EXPECT_EQ(rectOf(e->getButton(0)), (Rect { 63, 159, 121, 175 }));
    EXPECT_EQ(rectOf(e->getButton(1)), (Rect { 198, 159, 256, 175 }));
    EXPECT_EQ(e->getCaption(), "Edit Color");
    EXPECT_EQ(e->colourIndex(), kIndex);

    startFrom({ 12, 34, 56 });
    // A new editor is made because the entry has just been changed; the first one served for the
    // positions alone and was not shown.
    e = makeEditor();
    e->show();
    // The swatch holds the colour's index and not a fixed shade, so programming the table
    // recolours it without any drawing. Both edges belong to the rectangle, hence the <= in the
    // loops.
    for (int y = 50; y <= 106; ++y)
        for (int x = 200; x <= 270; ++x)
            ASSERT_EQ(at(x, y), kIndex) << x << ", " << y;
    EXPECT_TRUE(showsValue(*e, 0, 12));
    EXPECT_TRUE(showsValue(*e, 1, 34));
    EXPECT_TRUE(showsValue(*e, 2, 56));
    EXPECT_EQ(e->activeComponent(), 0);
    EXPECT_EQ(corner(e->label(0)), 8) << "the active component's label is sunken";
    EXPECT_EQ(corner(e->label(1)), 15);
    EXPECT_EQ(corner(e->label(2)), 15);
    for (int16_t n = 0; n < 4; ++n)
        EXPECT_EQ(corner(e->stepButton(n)), 15);
    EXPECT_EQ(corner(e->resetButton()), 15);
    picture("colour_editor_alone");
}

// The idle step keeps the button down for one more step before the release, as with a real click.
// These calls merely queue input; nothing happens until the dialog is pumped or run.
void clickAt(platform::HeadlessMachine& m, int x, int y) { m.moveTo(x, y).press().idle().release(); }
void clickStep(platform::HeadlessMachine& m, int n) { clickAt(m, kStepX[n], kStepY); }

// The first two close the dialog with OK, the last two with Cancel.
enum class Ending { Enter, ClickOk, Esc, ClickCancel };

// One session in two parts: the script, after which the dialog must still be open, and the ending
// that closes it. live is what is seen in between, stored what the palette holds at the end. They
// differ after Cancel, and stored may then still have bits above the low six.
struct Case {
    const char* name;
    Rgb start;                                      // palette bytes of the entry
    std::function<void(platform::HeadlessMachine&)> script;
    Rgb live;                                       // components (and colour table) after the script
    int16_t active;
    // Counts every programming of the table, even one that changes no value, such as Up at 63.
    // Choosing a component adds nothing.
    int loads;                                      // times the colour table was programmed
    Ending ending;
    Rgb stored;                                     // palette bytes once the dialog has ended
};

class ColourEditorCases : public ColourEditorTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ColourEditorCases, TableAndPaletteFollowTheUser)
{
    const Case& c = GetParam();
    startFrom(c.start);
    // Taken after startFrom, so it includes the entry's upper bits and can prove that the script
    // leaves the palette alone.
    const auto paletteBefore = palette;
    const Screen before = copyScreen();
    auto e = makeEditor();
    e->show();
    // Cleared after the dialog is up, so that the count covers the script's own changes and not
    // the preparation.
    machine.clearColourLoads();
    c.script(machine);
    // Handles the queued script event by event without run(), leaving the dialog open for the
    // checks below. No event of a script may end it.
    pump([&](const input::Event& event) { EXPECT_FALSE(e->handleEvent(event).ends()); });

    for (int16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(e->component(i), c.live[static_cast<std::size_t>(i)]) << "component " << i;
        EXPECT_TRUE(showsValue(*e, i, c.live[static_cast<std::size_t>(i)]));
        EXPECT_EQ(corner(e->label(i)), i == c.active ? 8 : 15) << "label " << i;
    }
    EXPECT_EQ(e->activeComponent(), c.active);
    EXPECT_EQ(tableEntry(), c.live);
    EXPECT_EQ(static_cast<int>(machine.colourLoads().size()), c.loads);
    EXPECT_EQ(palette, paletteBefore) << "only OK writes the palette";
    for (int16_t n = 0; n < 4; ++n)
        EXPECT_EQ(corner(e->stepButton(n)), 15);
    EXPECT_EQ(corner(e->resetButton()), 15);

    // Queued only now, after the checks on the open dialog; run() below then takes it and returns.
    switch (c.ending) {
    case Ending::Enter: machine.key(key::Enter); break;
    case Ending::ClickOk: clickAt(machine, kOkX, kButtonY); break;
    case Ending::Esc: machine.key(key::Esc); break;
    case Ending::ClickCancel: clickAt(machine, kCancelX, kButtonY); break;
    }
    const bool ok = c.ending == Ending::Enter || c.ending == Ending::ClickOk;
    EXPECT_EQ(e->run(), ok ? ui::DialogResult::OK : ui::DialogResult::Cancel);
    EXPECT_EQ(paletteEntry(), c.stored);
    // Dividing a byte's offset by three gives its entry, so bytes 120 to 122 are left out and all
    // others must be as before.
    for (int i = 0; i < gfx::kPaletteBytes; ++i) {
        if (i / 3 != kIndex) {
            ASSERT_EQ(palette[static_cast<std::size_t>(i)], paletteBefore[static_cast<std::size_t>(i)]) << i;
        }
    }
    // OK leaves the live colour in the table. Cancel brings back the start in six bits, so 0xC5
    // shows as 5 although the palette still has 0xC5.
    const Rgb shown = ok ? c.live : Rgb { static_cast<uint8_t>(c.start[0] & 0x3F),
                                          static_cast<uint8_t>(c.start[1] & 0x3F),
                                          static_cast<uint8_t>(c.start[2] & 0x3F) };
    EXPECT_EQ(tableEntry(), shown);
    EXPECT_EQ(copyScreen(), before) << "the screen under the dialog is back";
}

// Three different values, so a change to the wrong component shows, and each can go ten up or down
// without reaching past 0 or 63.
const Rgb kStart { 10, 20, 30 };

// The rows begin with the limits: 58 + 10 = 68 is held at 63, and 5 - 10 at 0. With upper bits
// set, OK stores the six-bit values even when nothing was changed, while Cancel leaves the
// original bytes. The rows after that cover reset, choosing a component, presses released
// elsewhere, keys without effect and the ways to close.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourEditorCases,
    ::testing::Values(
        Case { "58 plus 10 is 63", { 58, 20, 30 }, [](auto& m) { clickStep(m, 3); }, { 63, 20, 30 }, 0, 1,
               Ending::Enter, { 63, 20, 30 } },
        Case { "5 minus 10 is 0", { 5, 20, 30 }, [](auto& m) { clickStep(m, 0); }, { 0, 20, 30 }, 0, 1,
               Ending::ClickOk, { 0, 20, 30 } },
        Case { "63 Up stays 63 and is programmed again", { 63, 20, 30 }, [](auto& m) { m.key(key::Up); },
               { 63, 20, 30 }, 0, 1, Ending::Enter, { 63, 20, 30 } },
        Case { "0 Down stays 0", { 0, 20, 30 }, [](auto& m) { m.key(key::Down); }, { 0, 20, 30 }, 0, 1,
               Ending::Enter, { 0, 20, 30 } },
        Case { "upper bits do not count", { 0xC5, 0x4A, 0x94 }, [](auto& m) { m.idle(); }, { 5, 10, 20 }, 0, 0,
               Ending::Enter, { 5, 10, 20 } },
        Case { "upper bits are put back by Cancel", { 0xC5, 0x4A, 0x94 }, [](auto& m) { m.key(key::Up); },
               { 6, 10, 20 }, 0, 1, Ending::Esc, { 0xC5, 0x4A, 0x94 } },
        Case { "Alt R after changes keeps the dialog and OK writes the start", kStart,
               [](auto& m) {
                   // Red goes to 20, green is chosen and goes to 19, then the reset restores both:
                   // three loads. Green stays the active component, since a reset brings back
                   // colours and not the choice.
                   clickStep(m, 3);
                   m.key(platform::usKeyCode('g'));
                   clickStep(m, 1);
                   m.key(key::AltR);
               },
               kStart, 1, 3, Ending::Enter, kStart },
        Case { "Reset button after changes", kStart,
               [](auto& m) {
                   // Red drops to 0, blue rises to 40 and the button restores both, again three
                   // loads with the last chosen component, blue, still active.
                   m.key(key::PgDn).key(platform::usKeyCode('B')).key(key::PgUp);
                   clickAt(m, kResetX, kResetY);
               },
               kStart, 2, 3, Ending::ClickOk, kStart },
        Case { "G then PgUp changes green only", kStart, [](auto& m) { m.key(platform::usKeyCode('G')).key(key::PgUp); },
               { 10, 30, 30 }, 1, 1, Ending::Enter, { 10, 30, 30 } },
        Case { "g from another layout's key then Up", kStart, [](auto& m) { m.key(platform::keyCode(0x14, 'g')).key(key::Up); },
               { 10, 21, 30 }, 1, 1, Ending::Enter, { 10, 21, 30 } },
        Case { "b then PgDn changes blue only", kStart, [](auto& m) { m.key(platform::usKeyCode('b')).key(key::PgDn); },
               { 10, 20, 20 }, 2, 1, Ending::Enter, { 10, 20, 20 } },
        Case { "r after B makes red active again", kStart, [](auto& m) { m.key(platform::usKeyCode('B')).key(platform::usKeyCode('r')).key(key::Up); },
               { 11, 20, 30 }, 0, 1, Ending::Enter, { 11, 20, 30 } },
        Case { "a click on a label chooses its component", kStart,
               [](auto& m) {
                   // The click on the label loads nothing; the one load comes from the step that
                   // takes blue from 30 to 31.
                   clickAt(m, kLabelX, kLabelY[2]);
                   clickStep(m, 2);
               },
               { 10, 20, 31 }, 2, 1, Ending::Enter, { 10, 20, 31 } },
        Case { "press elsewhere and release over +1 steps", kStart,
               [](auto& m) { m.moveTo(110, 140).press().idle().moveTo(kStepX[2], kStepY).idle().release(); },
               { 11, 20, 30 }, 0, 1, Ending::Enter, { 11, 20, 30 } },
        Case { "press on +1 and release outside does nothing", kStart,
               [](auto& m) { m.moveTo(kStepX[2], kStepY).press().idle().moveTo(185, 130).idle().release(); },
               kStart, 0, 0, Ending::Enter, kStart },
        Case { "Reset pressed and released outside does nothing", kStart,
               [](auto& m) {
                   // The step gives red 20 and the only load. The release at y 156 lies below
                   // Reset, which ends at 151, and above the OK row, which starts at 159, so red
                   // keeps its 20.
                   clickStep(m, 3);
                   m.moveTo(kResetX, kResetY).press().idle().moveTo(kResetX, 156).idle().release();
               },
               { 20, 20, 30 }, 0, 1, Ending::Enter, { 20, 20, 30 } },
        Case { "other keys do nothing", kStart,
               [](auto& m) { m.key(key::CtrlR).key(platform::usKeyCode('a')).key(key::Left).key(key::Space).key(key::Tab); },
               kStart, 0, 0, Ending::Enter, kStart },
        Case { "blue changed then Esc", kStart, [](auto& m) { m.key(platform::usKeyCode('B')).key(key::PgUp); }, { 10, 20, 40 }, 2,
               1, Ending::Esc, kStart },
        Case { "blue changed then Cancel", kStart,
               [](auto& m) {
                   // The same script as in the next row, once closed by Cancel and once by OK:
                   // blue is 40 in both until the end, but only OK stores it.
                   m.key(platform::usKeyCode('B'));
                   clickStep(m, 3);
               },
               { 10, 20, 40 }, 2, 1, Ending::ClickCancel, kStart },
        Case { "blue changed then OK", kStart,
               [](auto& m) {
                   m.key(platform::usKeyCode('B'));
                   clickStep(m, 3);
               },
               { 10, 20, 40 }, 2, 1, Ending::ClickOk, { 10, 20, 40 } }),
    [](const auto& caseInfo) { return bp::test::namePart(caseInfo.param.name); });

TEST_F(ColourEditorTest, ButtonsLookPressedOnlyWhileHeldOverThem)
{
    startFrom(kStart);
    auto e = makeEditor();
    // From here the record should hold just two loads, the step and the return to the start
    // colour.
    machine.clearColourLoads();
    recordScreens();
    // Eight steps give eight screens, each taken before its step is carried out. Screen 3
    // therefore shows +1 still held, just before the move to Reset; screen 5 shows Reset held,
    // before the move back; screen 7 comes after the release and before Esc.
    machine.moveTo(kStepX[2], kStepY).press().idle().moveTo(kResetX, kResetY).idle().moveTo(kStepX[2], kStepY)
        .release().key(key::Esc);
    EXPECT_EQ(e->run(), ui::DialogResult::Cancel);
    ASSERT_EQ(screens.size(), 8U);
    // Like corner(), but reads a recorded screen, where the pixel at (x, y) is at y * 320 + x.
    auto cornerIn = [](const Screen& s, const ui::Region& r) {
        const Rect rect = rectOf(r);
        return s[static_cast<std::size_t>(rect[1] * 320 + rect[0])];
    };
    EXPECT_EQ(cornerIn(screens[3], e->stepButton(2)), 8) << "+1 held";
    EXPECT_EQ(cornerIn(screens[5], e->stepButton(2)), 15) << "+1 left";
    EXPECT_EQ(cornerIn(screens[5], e->resetButton()), 8) << "Reset held";
    EXPECT_EQ(cornerIn(screens[7], e->stepButton(2)), 15) << "+1 released";
    EXPECT_EQ(cornerIn(screens[7], e->resetButton()), 15);
    // The release over +1 stepped red; Esc put it back.
    const auto& loads = machine.colourLoads();
    ASSERT_EQ(loads.size(), 2U);
    // Each load keeps the table as it was at that moment, so red can be followed from 11 after the
    // step to 10 after Esc.
    EXPECT_EQ(loads[0].table[kIndex * 3u], 11);
    EXPECT_EQ(loads[1].table[kIndex * 3u], 10);
    EXPECT_EQ(e->component(0), 10);
    EXPECT_EQ(tableEntry(), kStart);
}

TEST_F(ColourEditorTest, EditingAnInterfaceColourRestylesTheDialogAndCancelPutsItBack)
{
    // The face colour 7 itself: the dialog's face changes with it, live.
    const Rgb face = tableEntry(7);
    // Index 7 is also the face colour that makeEditor gives the dialog, so here the edited entry
    // is one the dialog itself is drawn with.
    auto e = makeEditor(7);
    machine.key(key::PgUp).key(platform::usKeyCode('G')).key(key::PgDn);
    std::vector<Rgb> during;
    // Notes the entry before every poll. Three keys and Esc make four notes, and the last,
    // during[3], shows the colour after all three keys but before Esc undoes them.
    watched.beforePoll = [&](uint64_t) { during.push_back(tableEntry(7)); };
    machine.key(key::Esc);
    EXPECT_EQ(e->run(), ui::DialogResult::Cancel);
    ASSERT_EQ(during.size(), 4U);
    // PgUp raised red and, after G, PgDn lowered green. The limits are worked into the expected
    // values, so the check holds whatever the face colour starts as.
    EXPECT_EQ(during[3], (Rgb { static_cast<uint8_t>(std::min(face[0] + 10, 63)),
                                static_cast<uint8_t>(std::max(face[1] - 10, 0)), face[2] }));
    EXPECT_EQ(tableEntry(7), face);
    // Cancel wrote nothing, and the fixture filled the palette from the table at the start, so
    // this entry still equals the old face colour.
    EXPECT_EQ(paletteEntry(7), face);
}

}  // namespace
}  // namespace bp::sprite
