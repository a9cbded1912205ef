// The document's history on its own: what a step keeps, the redo branch, the
// oldest steps going past the capacity, and the bytes kept.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "doc/EditHistory.h"
#include "doc/SpriteSet.h"

namespace bp::doc {
namespace {

// The history is handed the sprites and palette on each call, so these tests act as the editor:
// keep what is about to change, change it, then close the step.
class EditHistoryTest : public ::testing::Test {
protected:
    static constexpr int16_t kSize = 64;

    // A copy is needed because frame(i) points at the live pixels, which later edits and undos
    // overwrite.
    std::vector<uint8_t> frameBytes(int16_t i) const
    {
        return std::vector<uint8_t>(sprites.frame(i), sprites.frame(i) + kSize * kSize);
    }
    // One step: the pixel (k, j) of frame i set to `value`.
    bool paint(int16_t i, int k, int j, uint8_t value)
    {
        // The frame must be kept before it is written. Kept afterwards, it would equal the result,
        // and close would find no change.
        history.keepFrame(sprites, i);
        sprites.frame(i)[j * kSize + k] = value;
        // True means a step was added; false means that nothing differed from what was kept.
        return history.close(sprites, palette.data());
    }

    SpriteSet sprites { 4, kSize, kSize };
    // 256 colours of three bytes each.
    std::array<uint8_t, 768> palette {};
    EditHistory history;
};

TEST_F(EditHistoryTest, AStepKeepsOnlyTheRowsThatChanged)
{
    ASSERT_TRUE(paint(2, 5, 7, 9));
    // One row of 64 pixels before and after, and its number.
    EXPECT_EQ(history.bytesKept(), 2U * kSize + sizeof(int16_t));
    // The undo gets the live sprites and writes the old row back into them.
    ASSERT_TRUE(history.undo(sprites, palette.data()));
    EXPECT_EQ(sprites.frame(2)[7 * kSize + 5], 0);
    // The count is still 130: two rows of 64 and a two-byte row number.
    EXPECT_EQ(history.bytesKept(), 2U * kSize + sizeof(int16_t)) << "an undone step stays for redo";
}

TEST_F(EditHistoryTest, RowsApartAndRowsTogetherComeBackAsTheyWere)
{
    const std::vector<uint8_t> before = frameBytes(1);
    // Only six separate rows are changed, some alone and some in a run. The values go from 1 to
    // 127 and so differ from the blank 0. Six rows at 130 bytes make 780, so the untouched rows
    // between them may not be kept.
    history.keepFrame(sprites, 1);
    for (int j : { 0, 2, 3, 4, 9, 63 })
        for (int k = 0; k < kSize; k += 3)
            sprites.frame(1)[j * kSize + k] = static_cast<uint8_t>(j + k + 1);
    const std::vector<uint8_t> after = frameBytes(1);
    ASSERT_TRUE(history.close(sprites, palette.data()));
    EXPECT_EQ(history.bytesKept(), 6 * (2U * kSize + sizeof(int16_t)));
    ASSERT_TRUE(history.undo(sprites, palette.data()));
    EXPECT_EQ(frameBytes(1), before);
    ASSERT_TRUE(history.redo(sprites, palette.data()));
    EXPECT_EQ(frameBytes(1), after);
}

TEST_F(EditHistoryTest, UndoAndRedoReportWhatTheyChanged)
{
    ASSERT_TRUE(paint(1, 0, 0, 3));
    // This is a second step, apart from the paint. Being the newest, it is the first to be undone.
    history.keepPalette(palette.data());
    palette[30] = 17;
    ASSERT_TRUE(history.close(sprites, palette.data()));

    // The result is empty when nothing was undone; otherwise it tells whether the palette changed
    // and which frames did.
    auto touched = history.undo(sprites, palette.data());
    ASSERT_TRUE(touched);
    EXPECT_TRUE(touched->palette);
    EXPECT_TRUE(touched->frames.empty());
    EXPECT_EQ(palette[30], 0);
    touched = history.undo(sprites, palette.data());
    ASSERT_TRUE(touched);
    EXPECT_FALSE(touched->palette);
    EXPECT_EQ(touched->frames, std::vector<int16_t> { 1 });
    EXPECT_FALSE(history.undo(sprites, palette.data())) << "nothing left to undo";

    // Redo goes the other way, the paint first and then the palette, so both changes are back
    // after two calls.
    ASSERT_TRUE(history.redo(sprites, palette.data()));
    ASSERT_TRUE(history.redo(sprites, palette.data()));
    EXPECT_EQ(sprites.frame(1)[0], 3);
    EXPECT_EQ(palette[30], 17);
    EXPECT_FALSE(history.redo(sprites, palette.data())) << "nothing left to redo";
}

TEST_F(EditHistoryTest, AStepThatChangedNothingIsNotKeptAndLeavesRedoAlone)
{
    ASSERT_TRUE(paint(0, 1, 1, 5));
    ASSERT_TRUE(history.undo(sprites, palette.data()));
    // The undo has put this pixel back to 0, so painting 0 leaves the frame equal to the kept one.
    EXPECT_FALSE(paint(0, 1, 1, 0)) << "painted the colour it had";
    EXPECT_EQ(history.undoCount(), 0U);
    // The redo branch may be dropped only once a step is really kept, and not when one is opened.
    EXPECT_EQ(history.redoCount(), 1U);
    history.keepPalette(palette.data());
    EXPECT_FALSE(history.close(sprites, palette.data()));
    EXPECT_EQ(history.redoCount(), 1U);
}

TEST_F(EditHistoryTest, ANewStepDropsTheStepsUndone)
{
    ASSERT_TRUE(paint(0, 1, 1, 5));
    ASSERT_TRUE(paint(0, 2, 2, 6));
    // This leaves one step behind the position and one ahead; the paint below replaces the one
    // ahead.
    ASSERT_TRUE(history.undo(sprites, palette.data()));
    ASSERT_TRUE(paint(3, 3, 3, 7));
    EXPECT_EQ(history.redoCount(), 0U);
    EXPECT_FALSE(history.redo(sprites, palette.data()));
    EXPECT_EQ(sprites.frame(0)[2 * kSize + 2], 0) << "the dropped step stays undone";
    // Two steps of 130 bytes remain, so the dropped one no longer counts.
    EXPECT_EQ(history.bytesKept(), 2 * (2U * kSize + sizeof(int16_t)));
}

TEST_F(EditHistoryTest, AStepOverSeveralFramesKeepsEachAsItWasFirst)
{
    history.keepFrame(sprites, 0);
    sprites.frame(0)[0] = 1;
    // If this second call replaced the kept copy, undo would bring back the 1 and not the 0.
    history.keepFrame(sprites, 0);  // again: still the frame before the step
    history.keepFrame(sprites, 1);
    sprites.frame(1)[kSize] = 2;
    ASSERT_TRUE(history.close(sprites, palette.data()));
    const auto touched = history.undo(sprites, palette.data());
    ASSERT_TRUE(touched);
    // Frame 0 was kept twice but is reported once.
    EXPECT_EQ(touched->frames.size(), 2U);
    EXPECT_EQ(sprites.frame(0)[0], 0);
    EXPECT_EQ(sprites.frame(1)[kSize], 0);
}

TEST_F(EditHistoryTest, CancelForgetsTheOpenStep)
{
    history.keepPalette(palette.data());
    palette[0] = 9;
    history.cancel();
    EXPECT_FALSE(history.isOpen());
    // The palette does differ from the one kept, so a false here shows that cancel really closed
    // the step, not that no change was found.
    EXPECT_FALSE(history.close(sprites, palette.data()));
    EXPECT_FALSE(history.canUndo());
}

// Past the capacity the oldest steps go; whole-frame steps on the largest
// sprites keep the history within a few megabytes.
TEST_F(EditHistoryTest, TheOldestStepsGoPastTheCapacity)
{
    std::mt19937 random(256);
    const std::vector<uint8_t> start = frameBytes(0);
    // states[n] is the frame after n steps, with the start at index 0.
    std::vector<std::vector<uint8_t>> states { start };
    // 44 steps more than the history holds, so the first 44 have to go.
    for (std::size_t n = 0; n < EditHistory::kCapacity + 44; ++n) {
        history.keepFrame(sprites, 0);
        for (int p = 0; p < kSize * kSize; ++p)
            sprites.frame(0)[p] = static_cast<uint8_t>(random());
        ASSERT_TRUE(history.close(sprites, palette.data()));
        states.push_back(frameBytes(0));
    }
    EXPECT_EQ(history.undoCount(), EditHistory::kCapacity);
    // A step that changes the whole frame takes at most 2 * 4096 + 64 * 2 = 8320 bytes. This is an
    // upper limit because a row whose noise happened to repeat would not be kept.
    EXPECT_LE(history.bytesKept(), EditHistory::kCapacity * (2U * kSize * kSize + kSize * sizeof(int16_t)));
    EXPECT_LT(history.bytesKept(), 3U << 20);
    // After n undos the frame must be the one n steps before the last. The final pass lands on
    // states[44], the oldest state still in reach.
    for (std::size_t n = 1; n <= EditHistory::kCapacity; ++n) {
        ASSERT_TRUE(history.undo(sprites, palette.data()));
        ASSERT_EQ(frameBytes(0), states[states.size() - 1 - n]) << "undo " << n;
    }
    EXPECT_FALSE(history.undo(sprites, palette.data()));
    EXPECT_NE(frameBytes(0), start) << "the oldest steps are gone";
}

// The saved position through scripts of edits: p paints a new pixel, n makes
// a step that changes nothing, u and r undo and redo, s marks the position
// saved, x marks none saved. Each letter is followed by whether the document
// counts as modified after it ('*') or not ('.').
struct SavedCase {
    // Letters and marks alternate, so in "p*u." the paint modifies the document and the undo
    // clears it again.
    const char* name;
    const char* script;
};

// The fixture already brings the test base class, so only the parameter interface is added.
// TestWithParam would bring that base in a second time.
class SavedPositionTest : public EditHistoryTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedPositionTest, ModifiedFollowsThePosition)
{
    const std::string script = GetParam().script;
    ASSERT_EQ(script.size() % 2, 0U);
    // The count never goes back, even after an undo, so each p gets a pixel not painted before.
    // That pixel holds 0, and writing 5 is sure to make a step.
    int painted = 0;
    EXPECT_FALSE(history.isModified()) << "a new history starts saved";
    for (std::size_t at = 0; at < script.size(); at += 2) {
        switch (script[at]) {
        case 'p':
            ++painted;
            ASSERT_TRUE(paint(0, painted % kSize, painted / kSize, 5));
            break;
        case 'n':
            // Writes the value the pixel already has, so close must refuse the step. It is in the
            // last row, far from the few pixels that p reaches.
            ASSERT_FALSE(paint(0, 0, kSize - 1, sprites.frame(0)[(kSize - 1) * kSize]));
            break;
        // Undo and redo must succeed, so a script cannot run past either end unnoticed.
        case 'u': ASSERT_TRUE(history.undo(sprites, palette.data())); break;
        case 'r': ASSERT_TRUE(history.redo(sprites, palette.data())); break;
        case 's': history.markSaved(); break;
        case 'x': history.markUnsaved(); break;
        default: FAIL() << "no such letter: " << script[at];
        }
        EXPECT_EQ(history.isModified(), script[at + 1] == '*') << "after " << script.substr(0, at + 1);
    }
}

// In the case of the lost position, two paints are saved at position 2. One undo and a new paint
// then put another state at position 2, so undoing and redoing all the way never reads as saved
// again. A position before the branch, as in the case after it, survives.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SavedPositionTest,
    ::testing::Values(SavedCase { "AnEditModifies", "p*p*" },
                      SavedCase { "UndoingBackToTheStartClearsIt", "p*p*u*u." },
                      SavedCase { "RedoingAwayFromItSetsIt", "p*u.r*u." },
                      SavedCase { "AStepThatChangedNothingLeavesItAlone", "n.p*s.n." },
                      SavedCase { "SavedInTheMiddle", "p*p*s.u*u*r*r.p*u." },
                      SavedCase { "UndoneBackPastTheSavedStateAndComingBack", "p*p*p*u*s.u*u*r*r.r*" },
                      SavedCase { "ANewBranchLosesASavedPositionItDrops", "p*p*s.u*p*u*u*r*r*" },
                      SavedCase { "ANewBranchKeepsASavedPositionBeforeIt", "p*s.p*u.p*u." },
                      SavedCase { "NoneSavedIsModifiedEverywhere", "p*x*u*r*p*s.u*" },
                      SavedCase { "NoneSavedBeforeAnyStep", "x*p*u*" }),
    [](const ::testing::TestParamInfo<SavedCase>& c) { return std::string(c.param.name); });

TEST_F(EditHistoryTest, ASavedPositionPastTheCapacityCannotComeBack)
{
    // The start is the saved position, and the oldest one undo can reach.
    for (std::size_t n = 0; n < EditHistory::kCapacity; ++n)
        ASSERT_TRUE(paint(0, static_cast<int>(n % kSize), static_cast<int>(n / kSize), 2));
    // Undo returns nothing at the oldest state, which ends the loop. The history is just full, so
    // that state is still the start.
    while (history.undo(sprites, palette.data()))
        ;
    EXPECT_FALSE(history.isModified());
    while (history.redo(sprites, palette.data()))
        ;
    EXPECT_TRUE(history.isModified());
    // One more step drops the oldest, and the saved position with it.
    ASSERT_TRUE(paint(0, 0, kSize - 1, 3));
    // These undos stop at the state after the first paint. It is the oldest one left, but it must
    // not be taken for the saved start.
    while (history.undo(sprites, palette.data()))
        EXPECT_TRUE(history.isModified());
    // As many steps as the history holds were undone, so it was full and the loop did reach its
    // end.
    EXPECT_EQ(history.redoCount(), EditHistory::kCapacity);
    EXPECT_TRUE(history.isModified());
}

}  // namespace
}  // namespace bp::doc
