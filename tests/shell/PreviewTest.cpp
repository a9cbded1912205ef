// P in the editor: the last Quick Animate sequence, or the set's first named
// animation, plays in the current sprite's place of the sprite list at the
// players' speed while the editor goes on; the program rests between frames
// and wakes for each frame only; a painted cell shows with the next frame;
// P again puts the list back; the set itself never changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "doc/Document.h"
#include "doc/SequenceSet.h"
#include "files/PcxImage.h"
#include "files/SheetSettings.h"
#include "gfx/ColourCycles.h"
#include "platform/KeyCodes.h"
#include "platform/PngWriter.h"
#include "support/TestSupport.h"
#include "ui/Colours.h"

namespace bp::shell {
namespace {

namespace key = platform::key;
using platform::HeadlessMachine;
using test::EditorRun;
using test::ScreenMarks;

constexpr int kCount = 10;
constexpr uint8_t kPaint = 200;
constexpr uint64_t kStart = doc::kStartFrameDelay;

// Sprite i (24 x 24, thirteen to a row of the sheet) all in colour 40 + i.
void writeSheet(const std::vector<files::NamedAnimation>& animations = {})
{
    files::PcxImage sheet;
    ASSERT_EQ(sheet.makeBlank(), files::PcxResult::Ok);
    for (int i = 0; i < kCount; ++i)
        for (int y = 0; y < 24; ++y)
            std::memset(sheet.pixels() + (i / 13 * 24 + y) * 320 + i % 13 * 24, 40 + i, 24);
    ASSERT_EQ(sheet.save("HERO.PCX"), files::PcxResult::Ok);
    ASSERT_TRUE(files::writeSheetSettings("HERO.PCX", files::SheetSettings { 24, 24, kCount, animations }));
}

// The top-left pixel of the frame in place p of the page (3 x 3 places of
// 28 x 28 with gaps of 15, the frame inside a bevel of 2).
int placeX(int p) { return 171 + 43 * (p % 3); }
int placeY(int p) { return 31 + 43 * (p / 3); }

// The sprite whose colour fills place p's frame on `screen`, by its centre
// pixel; -1 for none.
int spriteAt(const uint8_t* screen, int p)
{
    const int colour = screen[(placeY(p) + 12) * 320 + placeX(p) + 12];
    return colour >= 40 && colour < 40 + kCount ? colour - 40 : -1;
}

// The sprite list's rectangle of `screen`.
std::vector<uint8_t> listArea(const uint8_t* screen)
{
    std::vector<uint8_t> area;
    for (int y = 20; y <= 155; ++y)
        area.insert(area.end(), screen + y * 320 + 160, screen + y * 320 + 315);
    return area;
}

void savePicture(const std::vector<uint8_t>& screen, const HeadlessMachine& m, const std::string& name)
{
    ASSERT_EQ(screen.size(), 64000U);
    EXPECT_TRUE(platform::writeIndexedPng(std::string(BITPAINT_PICTURE_DIR) + "/" + name + ".png", screen.data(), 320,
                                          200, m.colours().data()));
}

class PreviewFlow : public ::testing::Test {
protected:
    void SetUp() override { folder.copyDataFiles(); }
    bp::test::TempFolder folder;
    HeadlessMachine machine;
};

// What one look at the run saw: the time, and the screen.
struct Look {
    uint64_t time { 0 };
    std::vector<uint8_t> screen {};
};

TEST_F(PreviewFlow, PlaysInTheCurrentPlaceWakingForEachFrameOnlyAndShowsAPaintedCellWithItsNextFrame)
{
    writeSheet();
    EditorRun run(machine);
    ScreenMarks marks(machine);
    std::vector<Look> looks;
    auto look = [&] {
        marks.at([&] { looks.push_back(Look { machine.microsecondsNow(), { machine.screen(), machine.screen() + 64000 } }); });
    };
    test::openNamed(machine, "HERO.PCX");
    test::quickAnimate(machine, "1-3");
    test::clickThumbnail(machine, 1);  // sprite 2, which the sequence plays
    test::moveAway(machine);
    std::vector<uint8_t>& before = marks.mark();
    std::size_t restsBefore = 0;
    marks.at([&] { restsBefore = machine.rests().size(); });
    machine.key(key::LowerP);
    look();
    for (int i = 0; i < 3; ++i) {
        machine.rest();
        look();
    }
    // Sprite 1 is shown: a cell painted in sprite 2 now waits for its frame.
    test::pickColour(machine, kPaint);
    test::paintCell(machine, 0, 0);
    test::moveAway(machine);
    look();
    machine.rest();
    look();
    machine.key(key::UpperP).idle();
    std::vector<uint8_t>& stopped = marks.mark();
    machine.rest();
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    ASSERT_EQ(looks.size(), 6U);
    const std::vector<int> expected { 0, 1, 2, 0, 0, 1 };
    for (std::size_t i = 0; i < looks.size(); ++i) {
        SCOPED_TRACE("look " + std::to_string(i));
        EXPECT_EQ(spriteAt(looks[i].screen.data(), 1), expected[i]) << "the frame in sprite 2's place";
        EXPECT_EQ(spriteAt(looks[i].screen.data(), 0), 0) << "the other places show their own sprites";
        EXPECT_EQ(spriteAt(looks[i].screen.data(), 2), 2);
    }
    // Frames a start speed apart, as the players show them.
    EXPECT_EQ(looks[1].time - looks[0].time, kStart);
    EXPECT_EQ(looks[2].time - looks[1].time, kStart);
    EXPECT_EQ(looks[3].time - looks[2].time, kStart);
    EXPECT_EQ(looks[4].time, looks[3].time) << "painting takes no time";
    EXPECT_EQ(looks[5].time - looks[4].time, kStart);
    // Every rest while it played ended at the next frame; once stopped,
    // nothing wakes the program.
    const auto& rests = machine.rests();
    ASSERT_EQ(rests.size() - restsBefore, 5U);
    for (std::size_t i = restsBefore; i + 1 < rests.size(); ++i) {
        ASSERT_TRUE(rests[i].until.has_value()) << "rest " << i;
        EXPECT_EQ(*rests[i].until - rests[i].from, kStart) << "rest " << i;
    }
    EXPECT_FALSE(rests.back().until.has_value()) << "after P again, a rest lasts until the next event";

    // The painted cell: not in the place while sprite 1 shows, there with
    // sprite 2's frame.
    EXPECT_EQ(looks[4].screen[placeY(1) * 320 + placeX(1)], 40);
    EXPECT_EQ(looks[5].screen[placeY(1) * 320 + placeX(1)], kPaint);
    // Stopped: the list as before, with the cell painted in sprite 2.
    ASSERT_EQ(before.size(), 64000U);
    ASSERT_EQ(stopped.size(), 64000U);
    std::vector<uint8_t> expectedList = before;
    expectedList[placeY(1) * 320 + placeX(1)] = kPaint;
    EXPECT_EQ(listArea(stopped.data()), listArea(expectedList.data()));
    // The set: only the painted cell changed, one step of the history.
    const doc::Document& document = *run.state.document;
    for (int16_t i = 0; i < kCount; ++i) {
        const uint8_t* frame = document.sprites().frame(i);
        for (int p = 0; p < 24 * 24; ++p) {
            const int want = i == 1 && p == 0 ? kPaint : 40 + i;
            ASSERT_EQ(frame[p], want) << "sprite " << i << " pixel " << p;
        }
    }
    savePicture(looks[0].screen, machine, "shell_preview_frame1");
    savePicture(looks[5].screen, machine, "shell_preview_painted");
    savePicture(stopped, machine, "shell_preview_stopped");
}

// The preview keeps to the current sprite's place: another sprite made
// current by a click or a page turn takes it along, the place left shows its
// own sprite again; Ctrl+Z undoes a cell whose frame then plays without it;
// P again leaves every place with its own sprite.
TEST_F(PreviewFlow, FollowsTheCurrentSpriteAcrossClicksPagesAndUndo)
{
    writeSheet();
    EditorRun run(machine);
    ScreenMarks marks(machine);
    test::openNamed(machine, "HERO.PCX");
    test::quickAnimate(machine, "5");
    test::moveAway(machine);
    machine.key(key::LowerP).idle();
    std::vector<uint8_t>& first = marks.mark();
    test::clickThumbnail(machine, 2);  // sprite 3
    test::moveAway(machine);
    std::vector<uint8_t>& clicked = marks.mark();
    machine.key(key::PgDn).idle();  // sprite 10, alone on the second page
    std::vector<uint8_t>& turned = marks.mark();
    machine.key(key::PgUp).idle();  // sprite 1 again
    test::clickThumbnail(machine, 4);  // sprite 5, the sequence's own
    test::pickColour(machine, kPaint);
    test::paintCell(machine, 3, 3);
    test::moveAway(machine);
    machine.rest();
    std::vector<uint8_t>& painted = marks.mark();
    machine.key(key::CtrlZ).idle().rest();
    std::vector<uint8_t>& undone = marks.mark();
    machine.key(key::LowerP).idle();
    std::vector<uint8_t>& stopped = marks.mark();
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    EXPECT_EQ(spriteAt(first.data(), 0), 4) << "sprite 5 plays in sprite 1's place";
    EXPECT_EQ(spriteAt(clicked.data(), 0), 0) << "sprite 1's place has its own back";
    EXPECT_EQ(spriteAt(clicked.data(), 2), 4) << "the preview is in sprite 3's place";
    EXPECT_EQ(spriteAt(turned.data(), 0), 4) << "and on the next page in sprite 10's";
    const int cell = (placeY(4) + 3) * 320 + placeX(4) + 3;
    EXPECT_EQ(painted[cell], kPaint);
    EXPECT_EQ(undone[cell], 44) << "the undone cell is gone from the next frame";
    for (int p = 0; p < 9; ++p) {
        EXPECT_EQ(spriteAt(stopped.data(), p), p) << "place " << p;
    }
    EXPECT_FALSE(run.state.preview);
    savePicture(clicked, machine, "shell_preview_followed");
}

// A Quick Animate while the preview plays leaves the screen as it was and
// the preview playing what it played; P twice then plays the new sequence.
TEST_F(PreviewFlow, AQuickAnimateMeanwhileChangesWhatPPlaysNext)
{
    writeSheet();
    EditorRun run(machine);
    ScreenMarks marks(machine);
    std::vector<int> shown;
    auto look = [&] { marks.at([&] { shown.push_back(spriteAt(machine.screen(), 0)); }); };
    test::openNamed(machine, "HERO.PCX");
    test::quickAnimate(machine, "2");
    test::moveAway(machine);
    machine.key(key::LowerP).idle();
    look();
    test::quickAnimate(machine, "5");
    look();
    machine.rest();
    look();
    machine.key(key::LowerP).idle().key(key::LowerP).idle();
    look();
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    EXPECT_EQ(shown, (std::vector<int> { 1, 1, 1, 4 }));
}

// A menu open over the list stops the frames and every wake for them; the
// next frame comes as it closes. Colour cycling goes on beside the preview,
// each waking the program for its own steps. Open ends the preview.
TEST_F(PreviewFlow, RestsWithTheMenusCyclesBesideAndEndsAtOpen)
{
    writeSheet();
    {
        files::SheetSettings settings { 24, 24, kCount, {} };
        settings.cycles = { { 40, 49, 4000, gfx::CycleDirection::Forward, true } };
        ASSERT_TRUE(files::writeSheetSettings("HERO.PCX", settings));
    }
    EditorRun run(machine);
    ScreenMarks marks(machine);
    // The sprite in the preview's place (-1: something else covers it).
    std::vector<int> shown;
    auto look = [&] { marks.at([&] { shown.push_back(spriteAt(machine.screen(), 0)); }); };
    test::openNamed(machine, "HERO.PCX");
    test::quickAnimate(machine, "1-3");
    test::moveAway(machine);
    machine.key(key::LowerP).idle();
    look();
    std::size_t restsBefore = 0;
    marks.at([&] { restsBefore = machine.rests().size(); });
    machine.key(key::AltA).idle();  // the Animation menu, over the list
    machine.rest();
    look();
    marks.at([&] { machine.wait(250'000); });
    machine.key(key::Esc).idle();
    look();
    // With K: the cycle's steps every 250 ms, and the frames.
    machine.key(key::LowerK).idle();
    for (int i = 0; i < 4; ++i)
        machine.rest();
    look();
    machine.key(key::LowerK).idle();
    test::openNamed(machine, "HERO.PCX");
    machine.rest();
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    ASSERT_EQ(shown.size(), 4U);
    EXPECT_EQ(shown[0], 0);
    EXPECT_EQ(shown[1], -1) << "the menu covers the place";
    EXPECT_EQ(shown[2], 1) << "the one frame overdue comes as the menu closes";
    const auto& rests = machine.rests();
    ASSERT_GE(rests.size(), restsBefore + 6);
    EXPECT_FALSE(rests[restsBefore].until.has_value()) << "the open menu rests until the next event";
    // From the frame's time t, when K starts the cycling: frames at t +
    // 99,552 us and so on, the cycle's first step at t + 250 ms, which wakes
    // the program on its grid of 40 ms (at t + 280 ms); each rest ends at the
    // sooner.
    std::vector<uint64_t> lengths;
    for (std::size_t i = restsBefore + 1; i < restsBefore + 5; ++i) {
        ASSERT_TRUE(rests[i].until.has_value());
        lengths.push_back(*rests[i].until - rests[i].from);
    }
    EXPECT_EQ(lengths, (std::vector<uint64_t> { kStart, kStart, 280'000 - 2 * kStart, 3 * kStart - 280'000 }));
    EXPECT_EQ(shown[3], 1) << "three frames on";
    EXPECT_FALSE(rests.back().until.has_value()) << "Open ended the preview";
    EXPECT_FALSE(run.state.preview);
}

// What P plays: the last Quick Animate sequence of the session at the speed
// it ended with, else the set's first named animation at its own, else a
// message saying what to do.
struct Choice {
    const char* what;
    std::vector<files::NamedAnimation> animations;
    // Quick Animate played first (empty: none), and + presses in it.
    std::string played;
    int faster;
    // What P shows: frames and their period, or the message.
    std::vector<int> frames;
    uint64_t period;
    const char* message;
};

class PreviewChoice : public PreviewFlow, public ::testing::WithParamInterface<Choice> {};

TEST_P(PreviewChoice, PlaysWhatTheUserPlayedOrNamedLast)
{
    const Choice& c = GetParam();
    writeSheet(c.animations);
    EditorRun run(machine);
    ScreenMarks marks(machine);
    std::vector<Look> looks;
    test::openNamed(machine, "HERO.PCX");
    if (!c.played.empty()) {
        test::chooseByKeys(machine, 4, 1);
        machine.key(key::Home);
        for (int i = 0; i < 20; ++i)
            machine.key(key::Delete);
        machine.type(c.played).key(key::Enter).idle();
        for (int i = 0; i < c.faster; ++i)
            machine.key(key::KeypadPlus);
        machine.idle().key(key::Esc).idle();
    }
    test::moveAway(machine);
    machine.key(key::LowerP).idle();
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        marks.at([&] { looks.push_back(Look { machine.microsecondsNow(), { machine.screen(), machine.screen() + 64000 } }); });
        machine.rest();
    }
    if (c.message != nullptr)
        machine.key(key::Enter).idle();
    test::exitWithoutSaving(machine);
    marks.watch(run);
    ASSERT_EQ(run.run(), 0);

    if (c.message != nullptr) {
        EXPECT_TRUE(run.toldUser(c.message, ui::kMessageColour)) << c.message;
        EXPECT_FALSE(run.state.preview);
        return;
    }
    for (const std::string& title : machine.windowTitles()) {
        EXPECT_EQ(title.find('*'), std::string::npos) << "the preview changed the set: " << title;
    }
    ASSERT_EQ(looks.size(), c.frames.size());
    for (std::size_t i = 0; i < looks.size(); ++i) {
        EXPECT_EQ(spriteAt(looks[i].screen.data(), 0), c.frames[i]) << "look " << i;
        if (i > 0) {
            EXPECT_EQ(looks[i].time - looks[i - 1].time, c.period) << "look " << i;
        }
    }
}

const std::vector<files::NamedAnimation> kNamed { { "walk", "4-5", 120 }, { "jump", "7-9", 0 } };

INSTANTIATE_TEST_SUITE_P(
    Table, PreviewChoice,
    ::testing::Values(
        Choice { "NothingToPlay", {}, "", 0, {}, 0, "No animation - Quick Animate or A" },
        Choice { "FirstNamedAtItsSpeed", kNamed, "", 0, { 3, 4, 3 }, 120'000, nullptr },
        Choice { "FirstNamedAtTheStartSpeed", { { "jump", "7-9", 0 } }, "", 0, { 6, 7, 8, 6 }, kStart, nullptr },
        Choice { "QuickAnimateBeforeNamed", kNamed, "2,1", 0, { 1, 0, 1 }, kStart, nullptr },
        Choice { "QuickAnimateByName", kNamed, "jump", 0, { 6, 7, 8 }, kStart, nullptr },
        Choice { "QuickAnimateAtTheSpeedItEnded", {}, "3-1", 2, { 2, 1, 0 }, kStart - 2 * 19'520, nullptr },
        Choice { "QuickAnimateAtTheFastest", {}, "1,2", 6, { 0, 1, 0 }, 1'000'000 / 70, nullptr }),
    [](const ::testing::TestParamInfo<Choice>& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace bp::shell
