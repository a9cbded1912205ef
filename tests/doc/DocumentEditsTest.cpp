// The document's edits: each one step of the history, and what each changed
// reported to the observers as it is made, undone and redone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "doc/BitmapOperations.h"
#include "doc/Document.h"
#include "doc/DocumentObserver.h"
#include "doc/LineCells.h"

namespace bp::doc {
namespace {

// Every report, written down as text in the order it came.
class Reports final : public DocumentObserver {
public:
    // The text keeps both corner cells, last one included, so a whole 6 by 5 sprite reads
    // "0,0-5,4".
    void onFrameChanged(int16_t frame, Cell first, Cell last) override
    {
        seen.push_back("frame " + std::to_string(frame) + " cells " + std::to_string(first.k) + ","
                       + std::to_string(first.j) + "-" + std::to_string(last.k) + "," + std::to_string(last.j));
    }
    void onPaletteChanged() override { seen.emplace_back("palette"); }
    void onCurrentSpriteChanged(int16_t previous) override
    {
        seen.push_back("current from " + std::to_string(previous));
    }
    void onStepRecorded(const EditHistory::Step& step) override { steps.push_back(step); }
    void onUndone() override { ++undos; }
    void onRedone() override { ++redos; }
    // Hands over the texts and leaves the list empty, so a check sees just the reports since the
    // previous take. The steps and the undo and redo counts are not reset by it.
    std::vector<std::string> take() { return std::exchange(seen, {}); }

    std::vector<std::string> seen {};
    std::vector<EditHistory::Step> steps {};
    int undos { 0 };
    int redos { 0 };
};

using Texts = std::vector<std::string>;

// The document is declared before the observer and so outlives it; TearDown unregisters the
// observer while both still exist.
class DocumentEdits : public ::testing::Test {
protected:
    void SetUp() override { document.addObserver(reports); }
    void TearDown() override { document.removeObserver(reports); }

    uint8_t at(int16_t frame, int16_t k, int16_t j) const
    {
        // Cells lie row by row, k across and j down: in a sprite 6 wide, cell (1,2) is byte 2 * 6
        // + 1 = 13.
        return document.sprites().frame(frame)[j * document.spriteWidth() + k];
    }

    // Four sprites, 6 wide and 5 high: valid sprites are 0 to 3, valid cells (0,0) to (5,4).
    Document document { 4, 6, 5 };
    Reports reports {};
};

TEST_F(DocumentEdits, AStrokeIsOneStepOverItsSpritesAndReportsEachCell)
{
    document.paintCell(Cell { 1, 2 }, 7);
    document.paintCell(Cell { 2, 4 }, 7);
    EXPECT_TRUE(document.editing());
    // Choosing another sprite does not close the open stroke, so the cell painted next on sprite 3
    // joins the same step and a single undo takes back both sprites.
    document.selectSprite(3);
    document.paintCell(Cell { 0, 0 }, 9);
    document.finishEdit();
    EXPECT_FALSE(document.editing());
    EXPECT_EQ(reports.take(), (Texts { "frame 0 cells 1,2-1,2", "frame 0 cells 2,4-2,4", "current from 0",
                                        "frame 3 cells 0,0-0,0" }));
    EXPECT_EQ(document.history().undoCount(), 1u);
    EXPECT_EQ(at(0, 1, 2), 7);
    EXPECT_EQ(at(3, 0, 0), 9);

    ASSERT_TRUE(document.undo());
    EXPECT_EQ(at(0, 1, 2), 0);
    EXPECT_EQ(at(3, 0, 0), 0);
    // Undo reports a touched sprite once and as a whole, not cell by cell. Sorting keeps the test
    // from depending on which of the two sprites is reported first.
    Texts undone = reports.take();
    std::sort(undone.begin(), undone.end());
    EXPECT_EQ(undone, (Texts { "frame 0 cells 0,0-5,4", "frame 3 cells 0,0-5,4" }));
}

TEST_F(DocumentEdits, CellsFillOperationsAndCopyAreOneStepEach)
{
    // A list of cells gives one report with the box around them, and the step is closed without a
    // call to finishEdit.
    document.paintCells(lineCells(Cell { 1, 1 }, Cell { 4, 3 }), 4);
    EXPECT_EQ(reports.take(), (Texts { "frame 0 cells 1,1-4,3" }));
    EXPECT_EQ(at(0, 1, 1), 4);
    EXPECT_EQ(at(0, 4, 3), 4);
    // Across the sprite, the line parts the rows above it from those below.
    document.paintCells(lineCells(Cell { 0, 2 }, Cell { 5, 2 }), 4);
    // Rows 0 and 1 hold 12 cells, but (1,1) already has colour 4 from the first line and stops the
    // fill, which leaves 11. The report still names the whole sprite.
    EXPECT_EQ(document.fillArea(Cell { 0, 0 }, 2), 6 * 2 - 1);
    EXPECT_EQ(reports.take(), (Texts { "frame 0 cells 0,2-5,2", "frame 0 cells 0,0-5,4" }));
    EXPECT_EQ(at(0, 0, 3), 0);
    document.operateOnSprite(&invertFrame);
    // Inverting takes a value from 255: the filled 2 becomes 253, and the lines' 4 becomes 251,
    // which is the colour replaced next.
    EXPECT_EQ(at(0, 0, 0), 253);
    document.replaceColour(251, 8);
    EXPECT_EQ(at(0, 1, 1), 8);
    document.fillSprite(1);
    // The target comes first: sprite 2 receives sprite 0, now filled with 1, and is the one
    // reported.
    document.copySprite(2, 0);
    EXPECT_EQ(at(2, 3, 3), 1);
    EXPECT_EQ(reports.take(),
              (Texts { "frame 0 cells 0,0-5,4", "frame 0 cells 0,0-5,4", "frame 0 cells 0,0-5,4", "frame 2 cells 0,0-5,4" }));
    EXPECT_FALSE(document.editing());
    // Two lines, the area fill, the inversion, the replaced colour, the sprite fill and the copy
    // make seven.
    EXPECT_EQ(document.history().undoCount(), 7u);
}

// Fills from several cells (a cell and its mirror images) are one step; an
// area an earlier start filled is not counted again.
TEST_F(DocumentEdits, FillsFromSeveralCellsAreOneStep)
{
    // The line down column 2 parts the sprite into 10 cells on the left and 15 on the right.
    // Starts (0,1) and (1,3) both lie on the left, so the third start adds nothing and the count
    // is 30 - 5 = 25.
    document.paintCells(lineCells(Cell { 2, 0 }, Cell { 2, 4 }), 4);
    const std::vector<Cell> starts = { { 0, 1 }, { 5, 1 }, { 1, 3 } };
    EXPECT_EQ(document.fillAreas(starts, 7), 6 * 5 - 5);
    EXPECT_EQ(at(0, 0, 0), 7);
    EXPECT_EQ(at(0, 5, 4), 7);
    EXPECT_EQ(at(0, 2, 2), 4);
    EXPECT_EQ(document.history().undoCount(), 2u);
    document.undo();
    EXPECT_EQ(at(0, 0, 0), 0);
    EXPECT_EQ(at(0, 5, 4), 0);
    // The start lies on the line, which already has colour 4. Nothing is filled and no step is
    // recorded, so the count stays at the one step that the undo left.
    EXPECT_EQ(document.fillAreas(std::vector<Cell> { { 2, 1 } }, 4), 0) << "the colour already there";
    EXPECT_EQ(document.history().undoCount(), 1u);
}

TEST_F(DocumentEdits, AColourEditKeptIsOneReportedStepAndAWithdrawnOneNone)
{
    document.beginColourEdit();
    // The palette is written directly, between begin and keep, which is how the change becomes a
    // step. An entry takes three bytes, so this is the first byte of entry 5.
    document.palette()[3 * 5] = 40;
    document.keepColourEdit();
    EXPECT_EQ(reports.take(), (Texts { "palette" }));
    EXPECT_EQ(document.history().undoCount(), 1u);

    document.beginColourEdit();
    EXPECT_TRUE(document.editing());
    document.withdrawColourEdit();
    EXPECT_FALSE(document.editing());
    EXPECT_TRUE(reports.take().empty());

    ASSERT_TRUE(document.undo());
    EXPECT_EQ(document.palette()[3 * 5], 0);
    EXPECT_EQ(reports.take(), (Texts { "palette" }));
    ASSERT_TRUE(document.redo());
    EXPECT_EQ(document.palette()[3 * 5], 40);
    EXPECT_EQ(reports.take(), (Texts { "palette" }));
}

// As the journal follows them.
TEST_F(DocumentEdits, TheHistorysStepsReachTheObserversAsTheyAreRecordedUndoneAndRedone)
{
    document.paintCell(Cell { 1, 1 }, 3);
    EXPECT_TRUE(reports.steps.empty()) << "a stroke is recorded when it ends";
    document.finishEdit();
    ASSERT_EQ(reports.steps.size(), 1u);
    EXPECT_EQ(reports.steps[0], document.history().steps().back());
    document.beginColourEdit();
    document.withdrawColourEdit();
    // This clears the painted cell (1,1) and so does record a step, the second after the stroke;
    // the withdrawn colour edit added none.
    document.fillSprite(0);
    document.fillSprite(0);  // changes nothing: no step
    EXPECT_EQ(reports.steps.size(), 2u);
    ASSERT_TRUE(document.undo());
    ASSERT_TRUE(document.undo());
    ASSERT_TRUE(document.redo());
    EXPECT_EQ(reports.undos, 2);
    EXPECT_EQ(reports.redos, 1);
    // Undo and redo have their own reports and must not announce a step as newly recorded, so the
    // count is still two.
    EXPECT_EQ(reports.steps.size(), 2u);
}

TEST_F(DocumentEdits, SelectingTheCurrentSpriteOrOneOutsideReportsNothing)
{
    document.selectSprite(0);
    // With four sprites, 4 is the first number past the end; it and -1 are ignored, and the
    // current sprite stays.
    document.selectSprite(4);
    document.selectSprite(-1);
    EXPECT_TRUE(reports.take().empty());
    EXPECT_EQ(document.currentSprite(), 0);
    document.selectSprite(2);
    EXPECT_EQ(document.currentSprite(), 2);
    EXPECT_EQ(reports.take(), (Texts { "current from 0" }));
}

}  // namespace
}  // namespace bp::doc
