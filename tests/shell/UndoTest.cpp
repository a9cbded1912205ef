// Undo and redo through the real command loop: seeded random edit scripts of
// strokes, painted keys, fills, lines, Bit-Map operations, Copy, Ctrl+R and Edit Color,
// then everything undone gives back the start byte for byte (screen, colour
// table, sprites, palette), everything redone gives back the end, and an edit
// after an undo drops what could have been redone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "EditorHarness.h"
#include "doc/Document.h"
#include "doc/SpriteSet.h"
#include "platform/KeyCodes.h"
#include "platform/Machine.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

namespace key = platform::key;

using platform::HeadlessMachine;
using test::EditorRun;

constexpr uint8_t kShift = platform::Machine::kLeftShift;

// What the user sees and what a save would write.
struct Snapshot {
    bool taken { false };
    std::vector<uint8_t> screen {};
    std::vector<uint8_t> colours {};
    std::vector<uint8_t> sprites {};
    std::vector<uint8_t> palette {};
};

class Undo : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override
    {
        folder.copyDataFiles();
        run.recorder().onPoll = [this] {
            const std::size_t consumed = m_total - machine.stepsLeft();
            for (auto& [at, snapshot] : m_marks)
                if (!snapshot->taken && consumed == at)
                    take(*snapshot);
        };
    }

    // The state once every step scripted so far has been handled.
    void mark(Snapshot& snapshot) { m_marks.emplace_back(machine.stepsLeft(), &snapshot); }
    int runScript()
    {
        m_total = machine.stepsLeft();
        return run.run();
    }

    void take(Snapshot& s)
    {
        s.taken = true;
        s.screen.assign(machine.screen(), machine.screen() + 64000);
        s.colours.assign(machine.colours().begin(), machine.colours().end());
        const doc::Document& document = *run.state.document;
        s.sprites.clear();
        for (int16_t i = 0; i < document.spriteCount(); ++i) {
            const uint8_t* frame = document.sprites().frame(i);
            s.sprites.insert(s.sprites.end(), frame, frame + document.spriteWidth() * document.spriteHeight());
        }
        s.palette.assign(document.palette(), document.palette() + 768);
    }

    static void expectSame(const Snapshot& actual, const Snapshot& expected, const std::string& what)
    {
        ASSERT_TRUE(actual.taken && expected.taken) << what;
        EXPECT_TRUE(actual.sprites == expected.sprites) << what << ": sprites";
        EXPECT_TRUE(actual.palette == expected.palette) << what << ": palette";
        EXPECT_TRUE(actual.colours == expected.colours) << what << ": colour table";
        std::size_t differ = 0;
        for (std::size_t p = 0; p < expected.screen.size(); ++p)
            differ += actual.screen[p] != expected.screen[p];
        EXPECT_EQ(differ, 0U) << what << ": screen pixels that differ";
    }

    // The same screen apart from edits: sprite 1 current on the first page,
    // colour 0 chosen, the editor's cursor on cell (0, 0), the pointer away.
    void settle()
    {
        for (int i = 0; i < 6; ++i)
            machine.key(key::PgUp);
        test::clickThumbnail(machine, 0);
        test::pickColour(machine, 0);
        int x = 0, y = 0;
        test::Geometry {}.cellCentre(0, 0, x, y);
        machine.moveTo(x, y).idle();
        test::moveAway(machine);
        machine.idle(2);
    }

    // One random action; returns whether it may have made a step.
    void randomAction(std::mt19937& random)
    {
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        const test::Geometry g;
        int x = 0, y = 0;
        // Mostly strokes on the sprite shown; now and then another sprite,
        // colour or page.
        switch (std::min(pick(20), 11)) {
        case 0:  // a click
            test::paintCell(machine, pick(24), pick(24));
            break;
        case 1: {  // a drag, sometimes out over the sprite list and back
            g.cellCentre(pick(24), pick(24), x, y);
            machine.moveTo(x, y).press(1);
            for (int n = pick(8) + 1; n > 0; --n) {
                if (pick(5) == 0)
                    machine.moveTo(200, 60 + pick(20));
                // A key in the middle of a drag ends its step; the rest of
                // the drag is a step of its own.
                if (pick(6) == 0)
                    machine.key(key::Insert);
                g.cellCentre(pick(24), pick(24), x, y);
                machine.moveTo(x, y);
            }
            machine.release(1).idle();
            break;
        }
        case 2:  // Enter or Space on the cell under the pointer
            g.cellCentre(pick(24), pick(24), x, y);
            machine.moveTo(x, y).key(pick(2) == 0 ? key::Enter : key::Space);
            break;
        case 3:  // a Bit-Map operation, Clear to Invert
            test::chooseByKeys(machine, 2, 2 + pick(9));
            break;
        case 4:  // Ctrl+R on the colour under a cell
            g.cellCentre(pick(24), pick(24), x, y);
            machine.moveTo(x, y).key(key::CtrlR);
            break;
        case 5:  // Copy onto a sprite of the first page
            test::chooseByKeys(machine, 2, 1);
            machine.key(key::Home).key(key::Delete).key(key::Delete);
            machine.type(std::to_string(1 + pick(60))).key(key::Tab);
            machine.key(key::Home).key(key::Delete).key(key::Delete);
            machine.type(std::to_string(1 + pick(6))).key(key::Enter);
            break;
        case 6:  // another colour: not a step
            test::pickColour(machine, 1 + pick(255));
            break;
        case 7:  // another sprite of the page: not a step
            test::clickThumbnail(machine, pick(9));
            break;
        case 8:  // Edit Color: a component stepped, kept with OK
            test::chooseByKeys(machine, 3, 1);
            machine.key(pick(2) == 0 ? 'b' : 'g').key(pick(2) == 0 ? key::PgUp : key::Down);
            machine.key(key::Enter);
            break;
        case 9:  // a fill, by F or by Ctrl+click
            g.cellCentre(pick(24), pick(24), x, y);
            if (pick(2) == 0)
                machine.moveTo(x, y).key(key::LowerF);
            else
                machine.holdKeys(platform::Machine::kCtrl).moveTo(x, y).press(1).idle().release(1).holdKeys(0);
            break;
        case 10:  // a line from the last cell painted
            g.cellCentre(pick(24), pick(24), x, y);
            machine.holdKeys(kShift).moveTo(x, y).press(1).idle().release(1).holdKeys(0);
            break;
        default:  // clicks, or now and then another page (not a step)
            if (const int page = pick(8); page < 2)
                machine.key(page == 0 ? key::PgDn : key::PgUp);
            else
                test::pickColour(machine, 1 + pick(255)), test::paintCell(machine, pick(24), pick(24));
            break;
        }
    }

    bp::test::TempFolder folder;
    HeadlessMachine machine;
    EditorRun run { machine };

private:
    std::size_t m_total { 0 };
    std::vector<std::pair<std::size_t, Snapshot*>> m_marks {};
};

void savePicture(const Snapshot& s, const std::string& name)
{
    platform::writeIndexedPng(std::string(BITPAINT_PICTURE_DIR) + "/" + name + ".png", s.screen.data(), 320, 200,
                              s.colours.data());
}

TEST_P(Undo, RandomEditsUndoneGiveTheStartAndRedoneGiveTheEnd)
{
    std::mt19937 random(GetParam());
    Snapshot start, end, undone, redone, branched, afterRedo;
    settle();
    mark(start);
    for (int n = 0; n < 80; ++n)
        randomAction(random);
    settle();
    mark(end);
    // More than were made: the surplus does nothing.
    for (int n = 0; n < 120; ++n)
        machine.key(key::CtrlZ);
    // Undo makes the sprite it changed current: back to the first.
    settle();
    mark(undone);
    // Ctrl+Y and Ctrl+Shift+Z by turns.
    for (int n = 0; n < 120; ++n)
        machine.key(n % 2 == 0 ? key::CtrlY : key::CtrlZ, n % 2 == 0 ? 0 : kShift);
    settle();
    mark(redone);
    // An undo, then a new edit: nothing is left to redo.
    machine.key(key::CtrlZ).key(key::CtrlZ);
    test::chooseByKeys(machine, 2, 10);  // Invert changes every pixel
    settle();
    mark(branched);
    machine.key(key::CtrlY).key(key::CtrlZ, kShift);
    settle();
    mark(afterRedo);
    test::exitWithoutSaving(machine);
    ASSERT_EQ(runScript(), 0);

    EXPECT_GT(run.state.document->history().undoCount(), 10U);
    EXPECT_EQ(run.state.document->history().redoCount(), 0U);
    expectSame(undone, start, "all undone");
    expectSame(redone, end, "all redone");
    expectSame(afterRedo, branched, "redo after a new edit");
    EXPECT_FALSE(branched.sprites == end.sprites);
    EXPECT_FALSE(end.sprites == start.sprites) << "the script edited";
    EXPECT_FALSE(end.screen == start.screen) << "the script edited";
    if (HasFailure()) {
        const std::string seed = std::to_string(GetParam());
        savePicture(start, "undo_" + seed + "_start");
        savePicture(undone, "undo_" + seed + "_undone");
        savePicture(end, "undo_" + seed + "_end");
        savePicture(redone, "undo_" + seed + "_redone");
    }
}

// Open and New make a new document: nothing is left to undo, and Ctrl+Z
// changes nothing of the new one.
using UndoAfterReplace = Undo;

TEST_F(UndoAfterReplace, OpenAndNewStartAFreshHistory)
{
    for (const bool open : { false, true }) {
        SCOPED_TRACE(open ? "Open" : "New");
        HeadlessMachine m;
        EditorRun editor(m);
        test::pickColour(m, 9);
        test::paintCell(m, 3, 3);
        test::chooseByKeys(m, 2, 10);
        if (open) {
            test::chooseByKeys(m, 1, 1);
            m.key(key::AltN);  // "Save File?"
            test::clearField(m);
            m.type("MELBAX.DAT");
        } else {
            test::chooseByKeys(m, 1, 2);
            m.key(key::AltN);
        }
        for (int field = 0; field < 3; ++field) {
            if (open || field > 0)
                m.key(key::Tab);
            m.key(key::Home).key(key::Delete).key(key::Delete);
            m.type(field == 2 ? "60" : "24");
        }
        m.key(key::Enter).idle();
        std::vector<uint8_t> before;
        std::vector<uint8_t> after;
        std::size_t steps = 99;
        std::size_t at = 0;
        const std::size_t marks[] = { m.stepsLeft(), m.stepsLeft() + 3 };
        m.key(key::CtrlZ).key(key::CtrlZ).idle();
        test::exitWithoutSaving(m);
        const std::size_t total = m.stepsLeft();
        editor.recorder().onPoll = [&] {
            const std::size_t consumed = total - m.stepsLeft();
            if (at < 2 && consumed == marks[at]) {
                (at == 0 ? before : after).assign(m.screen(), m.screen() + 64000);
                if (at == 0)
                    steps = editor.state.document->history().undoCount();
                ++at;
            }
        };
        ASSERT_EQ(editor.run(), 0);
        ASSERT_EQ(at, 2U);
        EXPECT_EQ(steps, 0U);
        EXPECT_TRUE(before == after);
        EXPECT_EQ(editor.state.document->history().redoCount(), 0U);
    }
}

// A key in the middle of a drag ends the stroke's step; what the drag then
// paints on its way out of the editor is a step of its own.
TEST_F(UndoAfterReplace, AKeyInADragSplitsItIntoTwoStepsAndBothUndo)
{
    Snapshot start, undone;
    settle();
    mark(start);
    test::pickColour(machine, 9);
    int x = 0, y = 0;
    test::Geometry {}.cellCentre(18, 10, x, y);
    machine.moveTo(x, y).press(1);
    test::Geometry {}.cellCentre(19, 10, x, y);
    machine.moveTo(x, y).key(key::Insert);
    machine.moveTo(200, y).release(1).idle();
    settle();
    machine.key(key::CtrlZ).key(key::CtrlZ).idle();
    mark(undone);
    test::exitWithoutSaving(machine);
    ASSERT_EQ(runScript(), 0);
    EXPECT_EQ(run.state.document->history().redoCount(), 2U);
    const uint8_t* sprite = run.state.document->sprites().frame(0);
    EXPECT_EQ(sprite[10 * 24 + 18], 0);
    expectSame(undone, start, "both steps undone");
}

// Whether the set has changes since it was opened, made new or saved, as
// the history tells it after each action of the script.
TEST_F(UndoAfterReplace, ChangesSinceSavedFollowUndoRedoSaveAndNew)
{
    std::vector<std::pair<std::size_t, bool>> expected;
    std::vector<std::pair<std::size_t, bool>> seen;
    auto expect = [&](bool modified) {
        machine.idle();
        expected.emplace_back(machine.stepsLeft(), modified);
    };
    expect(false);
    test::pickColour(machine, 9);
    expect(false);
    test::paintCell(machine, 3, 3);
    expect(true);
    machine.key(key::CtrlZ);
    expect(false);
    machine.key(key::CtrlY);
    expect(true);
    test::chooseByKeys(machine, 1, 4);  // Save As
    machine.type("SAVED.PCX").key(key::Enter);
    expect(false);
    machine.key(key::CtrlZ);
    expect(true);
    machine.key(key::CtrlY);
    expect(false);
    test::paintCell(machine, 4, 3);
    expect(true);
    test::chooseByKeys(machine, 1, 3);  // Save
    expect(false);
    test::chooseByKeys(machine, 2, 10);  // Invert
    expect(true);
    test::chooseByKeys(machine, 1, 2);  // New
    machine.key(key::AltN);             // "Save File?"
    for (const char* size : { "24", "24", "60" })
        machine.key(key::Home).key(key::Delete).key(key::Delete).type(size).key(key::Tab);
    machine.key(key::Enter);
    expect(false);
    test::pickColour(machine, 9);  // a new set starts with colour 0
    test::paintCell(machine, 1, 1);
    expect(true);
    test::exitWithoutSaving(machine);
    const std::size_t total = machine.stepsLeft();
    run.recorder().onPoll = [&] {
        const std::size_t consumed = total - machine.stepsLeft();
        for (const auto& [at, modified] : expected)
            if (consumed == at && (seen.empty() || seen.back().first != at))
                seen.emplace_back(at, run.state.document->history().isModified());
    };
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(seen, expected);
}

// A save that fails leaves the changes unsaved.
TEST_F(UndoAfterReplace, AFailedSaveLeavesTheChangesUnsaved)
{
    test::pickColour(machine, 9);
    test::paintCell(machine, 3, 3);
    machine.key(key::Enter);  // "Can't write journal": the disk is full for it too
    test::chooseByKeys(machine, 1, 4);
    machine.type("CUT.PCX").key(key::Enter);
    machine.key(key::Enter);  // "Can't write file"
    test::exitWithoutSaving(machine);
    {
        const test::FileSizeLimit limit(100);
        ASSERT_EQ(run.run(), 0);
    }
    EXPECT_TRUE(run.toldUser("Can't write journal", 4));
    EXPECT_TRUE(run.toldUser("Can't write file", 4));
    EXPECT_TRUE(run.state.document->history().isModified());
}

INSTANTIATE_TEST_SUITE_P(Seeds, Undo, ::testing::Range(1U, 11U),
                         [](const ::testing::TestParamInfo<uint32_t>& seed) {
                             return "seed" + std::to_string(seed.param);
                         });

}  // namespace
}  // namespace bp::shell
