// Quick and Full Animate through the real command loop: the dialog, the help
// panel and its lines at their places, the painted sprites playing where
// they should with the pointer hidden, a bad sequence told without a panel,
// and the screen exactly as before once the player ends.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "gfx/Font.h"
#include "platform/KeyCodes.h"
#include "platform/PngWriter.h"
#include "platform/UsKeyboard.h"
#include "support/TestSupport.h"
#include "ui/MenuBar.h"

namespace bp::shell {
namespace {

namespace key = platform::key;

using platform::HeadlessMachine;
using test::chooseByKeys;
using test::EditorRun;
using Screen = std::array<uint8_t, platform::Machine::kScreenBytes>;

// What the run looked like at one poll or one wait.
struct Moment {
    uint64_t polls { 0 };  // polls made before it
    bool pointerVisible { false };
    uint32_t wait { 0 };   // 0 at a poll
    Screen screen {};
};

class AnimationCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.copyDataFiles();
        run.recorder().onPoll = [this] { record(0); };
        run.recorder().onWait = [this](uint32_t us) { record(us); };
    }

    void record(uint32_t wait)
    {
        moments.push_back({ machine.pollCount(), machine.pointerVisible(), wait, {} });
        std::memcpy(moments.back().screen.data(), machine.screen(), platform::Machine::kScreenBytes);
    }

    // Sprite place p (on the first page) filled with `colour`.
    void fillSprite(int place, int colour)
    {
        test::clickThumbnail(machine, place);
        test::pickColour(machine, colour);
        chooseByKeys(machine, 2, 3);
    }

    // The index of the next script step, which the poll after `polls` polls takes.
    uint64_t nextStep() const { return machine.stepsLeft(); }

    const Moment& pollAt(uint64_t step) const
    {
        for (const Moment& m : moments)
            if (m.wait == 0 && m.polls == step)
                return m;
        ADD_FAILURE() << "no poll took step " << step;
        return moments.front();
    }

    std::vector<const Moment*> waits() const
    {
        std::vector<const Moment*> out;
        for (const Moment& m : moments)
            if (m.wait != 0)
                out.push_back(&m);
        return out;
    }

    // `text` drawn at exactly (x, y) in `colour` over the panel face.
    bool textAt(const Screen& screen, const char* text, int x, int y, uint8_t colour) const
    {
        std::vector<uint8_t> ink(static_cast<std::size_t>(platform::Machine::kScreenBytes), 0);
        gfx::drawText(run.state.font, static_cast<int16_t>(x), static_cast<int16_t>(y), 1, text, ink.data());
        const int width = static_cast<int>(std::strlen(text)) * run.state.font.glyphWidth;
        for (int j = y; j < y + run.state.font.glyphHeight; ++j)
            for (int i = x; i < x + width; ++i) {
                const std::size_t at = static_cast<std::size_t>(j * 320 + i);
                if (screen[at] != (ink[at] != 0 ? colour : 7))
                    return false;
            }
        return true;
    }

    bp::test::TempFolder folder;
    HeadlessMachine machine;
    EditorRun run { machine };
    std::vector<Moment> moments;
};

TEST_F(AnimationCommands, QuickAnimatePlaysThePaintedSpritesAndPutsTheScreenBack)
{
    fillSprite(0, 9);
    fillSprite(1, 10);
    fillSprite(2, 11);
    test::moveAway(machine);
    const uint64_t commandStep = nextStep();
    chooseByKeys(machine, 4, 1);
    test::typeOver(machine, "1-3");
    const uint64_t okStep = nextStep();
    machine.key(key::Enter);
    // During the run a click on the File menu, Alt+F and other keys do nothing.
    machine.idle(3).click(10, 8).key(key::AltF).key(key::Enter).key(platform::usKeyCode('s')).idle(2);
    const uint64_t escStep = nextStep();
    machine.key(key::Esc).idle();
    const uint64_t afterStep = nextStep() - 1;
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);

    const auto playing = waits();
    ASSERT_EQ(playing.size(), escStep - okStep);
    std::vector<int> colours;
    for (const Moment* w : playing) {
        EXPECT_EQ(w->wait, 99552U);
        colours.push_back(w->screen[99 * 320 + 159]);
        // The sprite's own top-left pixel is at (147, 87): nothing outside its place changes.
        EXPECT_EQ(w->screen[86 * 320 + 159], playing.front()->screen[86 * 320 + 159]);
        EXPECT_EQ(w->screen[99 * 320 + 146], playing.front()->screen[99 * 320 + 146]);
    }
    std::vector<int> expected;
    for (std::size_t i = 0; i < playing.size(); ++i)
        expected.push_back(9 + static_cast<int>(i % 3));
    EXPECT_EQ(colours, expected);
    EXPECT_EQ(playing.front()->screen[87 * 320 + 147], 9);
    EXPECT_EQ(playing.front()->screen[110 * 320 + 170], 9);

    // The panel and its lines.
    const Screen& shown = playing.front()->screen;
    EXPECT_EQ(shown[40 * 320 + 70], 15);
    EXPECT_EQ(shown[189 * 320 + 249], 8);
    EXPECT_EQ(shown[120 * 320 + 100], 7);
    EXPECT_TRUE(textAt(shown, "Quick Animate", 107, 45, 1));
    EXPECT_TRUE(textAt(shown, "+ increases speed", 85, 145, 1));
    EXPECT_TRUE(textAt(shown, "- decreases speed", 85, 155, 1));
    EXPECT_TRUE(textAt(shown, "CTRL-S resets speed", 85, 165, 1));
    EXPECT_TRUE(textAt(shown, "ESC quits", 85, 175, 1));

    // The pointer is hidden at every poll of the run, and back afterwards.
    for (const Moment& m : moments) {
        if (m.wait == 0 && m.polls > okStep && m.polls <= escStep) {
            EXPECT_FALSE(m.pointerVisible) << "poll taking step " << m.polls;
        }
    }
    EXPECT_TRUE(pollAt(afterStep).pointerVisible);
    EXPECT_TRUE(pollAt(commandStep).pointerVisible);

    EXPECT_TRUE(pollAt(afterStep).screen == pollAt(commandStep).screen);
    EXPECT_EQ(run.state.menuBar->getOpenMenu(), 0);
}

TEST_F(AnimationCommands, FullAnimateSteersOverTheMenuBarIntoACornerAndPutsTheScreenBack)
{
    for (int i = 0; i < 5; ++i)
        fillSprite(i, 9 + i);
    test::moveAway(machine);
    const uint64_t commandStep = nextStep();
    chooseByKeys(machine, 4, 2);
    for (const char* field : { "1", "2", "3", "4" }) {
        test::typeOver(machine, field);
        machine.key(key::Tab);
    }
    test::typeOver(machine, "5");
    const uint64_t okStep = nextStep();
    machine.key(key::Enter).idle(2);
    machine.key(key::Up).idle(20).key(key::Left).idle(31);
    const uint64_t escStep = nextStep();
    machine.key(key::Esc).idle();
    const uint64_t afterStep = nextStep() - 1;
    test::exitWithoutSaving(machine);
    ASSERT_EQ(run.run(), 0);

    const auto playing = waits();
    ASSERT_EQ(playing.size(), escStep - okStep);
    // At rest: the stop sprite in the middle, under it the panel with all its lines.
    const Screen& atRest = playing.front()->screen;
    EXPECT_EQ(atRest[99 * 320 + 159], 13);
    EXPECT_EQ(atRest[40 * 320 + 30], 15);
    EXPECT_EQ(atRest[189 * 320 + 290], 8);
    EXPECT_TRUE(textAt(atRest, "Full Animate", 112, 45, 1));
    const std::pair<const char*, int> lines[] = {
        { "Arrows move", 105 }, { "Space stops", 115 }, { "x/X decreases/increases X step", 125 },
        { "y/Y decreases/increases Y step", 135 }, { "+ increases speed", 145 }, { "- decreases speed", 155 },
        { "CTRL-S resets speed", 165 }, { "ESC quits", 175 },
    };
    for (const auto& [text, y] : lines)
        EXPECT_TRUE(textAt(atRest, text, 40, y, 1)) << text;

    // Up: the up sprite over the menu bar at the top; then left into the corner.
    const Moment& top = *playing[2 + 20];
    EXPECT_EQ(top.screen[12 * 320 + 159], 11);
    EXPECT_EQ(top.screen[0 * 320 + 148], 11);
    const Moment& corner = *playing.back();
    EXPECT_EQ(corner.screen[12 * 320 + 12], 9);
    EXPECT_EQ(corner.screen[0 * 320 + 1], 9);
    EXPECT_EQ(corner.screen[24 * 320 + 12], top.screen[24 * 320 + 12]);

    // Pictures of the run for a person to look at.
    const std::pair<const Moment*, const char*> pictures[] = {
        { playing.front(), "anim_full_at_rest" },
        { playing[2 + 10], "anim_full_moving_up" },
        { &top, "anim_full_over_menu_bar" },
        { playing[2 + 20 + 15], "anim_full_moving_left" },
        { &corner, "anim_full_in_corner" },
    };
    for (const auto& [moment, name] : pictures)
        EXPECT_TRUE(platform::writeIndexedPng(std::string(BITPAINT_PICTURE_DIR) + "/" + name + ".png",
                                              moment->screen.data(), 320, 200, machine.colours().data()));

    for (const Moment& m : moments) {
        if (m.wait == 0 && m.polls > okStep && m.polls <= escStep) {
            EXPECT_FALSE(m.pointerVisible) << "poll taking step " << m.polls;
        }
    }
    EXPECT_TRUE(pollAt(afterStep).pointerVisible);
    EXPECT_TRUE(pollAt(afterStep).screen == pollAt(commandStep).screen);
}

TEST_F(AnimationCommands, ABadSequenceIsToldAndNoPanelAppears)
{
    struct Case {
        int item;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        { 1, { "0" } },
        { 1, { "   " } },
        { 1, { "1-61" } },
        { 2, { "", "1-", "", "", "" } },
        { 2, { "", "", "", "", "x" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fields.size() == 1 ? "Quick" : "Full") + " Animate");
        HeadlessMachine m;
        EditorRun again(m);
        std::vector<Moment> seen;
        again.recorder().onPoll = [&] {
            seen.push_back({ m.pollCount(), m.pointerVisible(), 0, {} });
            std::memcpy(seen.back().screen.data(), m.screen(), platform::Machine::kScreenBytes);
        };
        bool waited = false;
        again.recorder().onWait = [&](uint32_t) { waited = true; };
        test::moveAway(m);
        const uint64_t commandStep = m.stepsLeft();
        chooseByKeys(m, 4, c.item);
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            if (i > 0)
                m.key(key::Tab);
            test::typeOver(m, c.fields[i]);
        }
        m.key(key::Enter).idle(2).key(key::Enter).idle();
        const uint64_t afterStep = m.stepsLeft() - 1;
        test::exitWithoutSaving(m);
        ASSERT_EQ(again.run(), 0);

        EXPECT_TRUE(again.toldUser("Bad sequence", 4));
        EXPECT_FALSE(waited);
        EXPECT_FALSE(again.anyScreen([&](const uint8_t* screen) {
            Screen copy;
            std::memcpy(copy.data(), screen, copy.size());
            return textAt(copy, "ESC quits", c.item == 1 ? 85 : 40, 175, 1);
        }));
        const Moment* before = nullptr;
        const Moment* after = nullptr;
        for (const Moment& s : seen) {
            if (s.polls == commandStep)
                before = &s;
            if (s.polls == afterStep)
                after = &s;
        }
        ASSERT_TRUE(before != nullptr && after != nullptr);
        EXPECT_TRUE(before->screen == after->screen);
    }
}

// Closing the window while a player runs ends it as Esc does; the editor then
// asks "Save File?", and Cancel leaves the screen as it was before the command.
TEST_F(AnimationCommands, ACloseRequestEndsThePlayerAndAsksSaveFile)
{
    for (const int item : { 1, 2 }) {
        SCOPED_TRACE(item == 1 ? "Quick Animate" : "Full Animate");
        HeadlessMachine m;
        EditorRun again(m);
        std::vector<Moment> seen;
        again.recorder().onPoll = [&] {
            seen.push_back({ m.pollCount(), m.pointerVisible(), 0, {} });
            std::memcpy(seen.back().screen.data(), m.screen(), platform::Machine::kScreenBytes);
        };
        uint64_t lastWaitPolls = 0;
        again.recorder().onWait = [&](uint32_t) { lastWaitPolls = m.pollCount(); };
        test::pickColour(m, 9);
        chooseByKeys(m, 2, 3);
        test::moveAway(m);
        const uint64_t commandStep = m.stepsLeft();
        chooseByKeys(m, 4, item);
        test::typeOver(m, "1");
        m.key(key::Enter).idle(2);
        if (item == 2)
            m.key(key::Up).idle(3);
        const uint64_t closeStep = m.stepsLeft();
        m.closeRequest().idle().key(key::AltC).idle();
        const uint64_t afterStep = m.stepsLeft() - 1;
        test::exitWithoutSaving(m);
        ASSERT_EQ(again.run(), 0);
        EXPECT_EQ(m.stepsLeft(), 0U);

        EXPECT_TRUE(again.toldUser("Save File?", 1));
        // The player's last frame came before the request: it took no more.
        EXPECT_EQ(lastWaitPolls, closeStep);
        const Moment* before = nullptr;
        const Moment* after = nullptr;
        for (const Moment& s : seen) {
            if (s.polls == commandStep)
                before = &s;
            if (s.polls == afterStep)
                after = &s;
        }
        ASSERT_TRUE(before != nullptr && after != nullptr);
        EXPECT_TRUE(before->screen == after->screen);
        EXPECT_TRUE(after->pointerVisible);
    }
}

}  // namespace
}  // namespace bp::shell
