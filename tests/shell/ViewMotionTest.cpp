// Misc > View waits for a release with the pointer at rest: a press does not
// end it, nor does a release in the same poll as a movement; the next clean
// release does, and the main screen comes back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EditorHarness.h"
#include "doc/SpriteSet.h"
#include "input/Keyboard.h"
#include "support/TestSupport.h"

namespace bp::shell {
namespace {

using platform::HeadlessMachine;
using test::EditorRun;

void cellCentre(int k, int j, int& x, int& y) { test::Geometry {}.cellCentre(k, j, x, y); }

// Sprite 0's pixel (0, 0) painted in colour 9, then View by the mouse, the
// pointer brought over editor cell (3, 3) while the sheet is shown.
void startView(HeadlessMachine& m)
{
    test::pickColour(m, 9);
    test::paintCell(m, 0, 0);
    test::chooseByMouse(m, 5, 3);
    int x = 0, y = 0;
    cellCentre(3, 3, x, y);
    m.moveTo(x, y).idle(2);
}

// The sheet is on the screen (sprite 0's pixel at (0, 0), no menu bar) with
// the pointer hidden.
void expectSheetShown(const HeadlessMachine& m)
{
    EXPECT_EQ(m.pixel(0, 0), 9);
    EXPECT_EQ(m.pixel(100, 5), 0);
    EXPECT_FALSE(m.pointerVisible());
}

struct Release {
    const char* name;
    uint16_t button;
    int cellK, cellJ;  // where the release with motion lands
};

class ViewMotion : public ::testing::TestWithParam<Release> {
protected:
    void SetUp() override { folder.copyDataFiles(); }

    // Press the button, then let go of it while moving to another cell.
    void pressAndReleaseMoving(HeadlessMachine& m) const
    {
        const Release& r = GetParam();
        int x = 0, y = 0;
        cellCentre(r.cellK, r.cellJ, x, y);
        m.press(r.button).idle(2).releaseAt(x, y, r.button).idle(2);
    }

    bp::test::TempFolder folder;
};

// Scripts that stop inside the view: the view is still waiting when the
// script runs out, with the sheet on the screen.
TEST_P(ViewMotion, NeitherAPressNorAReleaseWithMotionEndsIt)
{
    const Release& r = GetParam();
    const std::function<void(HeadlessMachine&)> stops[] = {
        [&](HeadlessMachine& m) { m.press(r.button).idle(3); },
        [&](HeadlessMachine& m) { pressAndReleaseMoving(m); },
    };
    int stage = 0;
    for (const auto& stop : stops) {
        SCOPED_TRACE(stage);
        HeadlessMachine m;
        EditorRun run(m);
        startView(m);
        stop(m);
        EXPECT_THROW(run.run(), platform::ScriptExhausted);
        expectSheetShown(m);
        bp::test::savePicture(m, std::string("view-motion-") + r.name + "-" + std::to_string(stage));
        ++stage;
    }
}

// The whole gesture, then a clean click: the view ends at that release, and
// the press before it did not reach the editor (it would have painted).
TEST_P(ViewMotion, ACleanReleaseAfterwardsEndsIt)
{
    const Release& r = GetParam();
    HeadlessMachine m;
    EditorRun run(m);
    startView(m);
    pressAndReleaseMoving(m);
    m.press(r.button).idle(2).release(r.button).idle();
    test::exitWithoutSaving(m);
    ASSERT_EQ(run.run(), 0);
    EXPECT_EQ(m.stepsLeft(), 0U);
    EXPECT_TRUE(run.anyScreen([](const uint8_t* s) { return s[0] == 9 && s[5 * 320 + 100] == 0; }));
    const uint8_t* sprite0 = run.state.document->sprites().frame(0);
    EXPECT_EQ(sprite0[0], 9);
    EXPECT_EQ(sprite0[3 * 24 + 3], 0);
    EXPECT_EQ(sprite0[r.cellJ * 24 + r.cellK], 0);
    // The main screen is back: menu bar face, the painted editor cell, the
    // pointer shown.
    EXPECT_EQ(m.pixel(100, 5), 7);
    int x = 0, y = 0;
    cellCentre(0, 0, x, y);
    EXPECT_EQ(m.pixel(x, y), 9);
    EXPECT_TRUE(m.pointerVisible());
    bp::test::savePicture(m, std::string("view-motion-") + r.name + "-ended");
}

INSTANTIATE_TEST_SUITE_P(Buttons, ViewMotion,
                         ::testing::Values(Release { "left", 1, 5, 3 }, Release { "right", 2, 3, 6 }),
                         [](const ::testing::TestParamInfo<Release>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace bp::shell
