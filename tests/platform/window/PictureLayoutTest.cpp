/*
 * Pins down the geometry that fits a 320x200 screen into a window at 4:3. Tables pair sizes and
 * positions with expected answers: first the picture rectangle, then the screen pixel under an
 * output position. The rectangle from fit is what pixelAt works on, while pixelAtWindowPoint
 * starts from window points and both sizes.
 */
#include <gtest/gtest.h>

#include "platform/window/PictureLayout.h"

namespace bp::platform {
namespace {

using Rect = PictureLayout::Rect;

// The tighter side decides: for 1920x1080 the width is 1080 * 4 / 3 = 1440, leaving (1920 - 1440)
// / 2 = 240 on each side. A spare odd column stays on the right (321), and 1x1 keeps one row
// though 3/4 rounds down to none.
TEST(PictureLayout, FitsA43PictureCentredWithBars)
{
    struct Case {
        int width, height;
        Rect expected;
    };
    const Case cases[] = {
        { 960, 720, { 0, 0, 960, 720 } },       // the starting size: exactly 4:3
        { 1920, 1080, { 240, 0, 1440, 1080 } }, // wide: bars left and right
        { 800, 1000, { 0, 200, 800, 600 } },    // tall: bars above and below
        { 320, 240, { 0, 0, 320, 240 } },
        { 321, 240, { 0, 0, 320, 240 } },
        { 1, 1, { 0, 0, 1, 1 } },
        { 0, 500, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureLayout::fit(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

TEST(PictureLayout, EachScreenPixelIsOneAndAFifthTimesAsTallAsWide)
{
    // Cross-multiplied, the ratio stays in whole numbers: 1200 * 320 * 10 and 1600 * 200 * 12 are
    // both 3,840,000.
    Rect r = PictureLayout::fit(1600, 1200);
    // 320x200 in 1600x1200: 5 output pixels per column, 6 per row.
    EXPECT_EQ(r.height * 320 * 10, r.width * 200 * 12);
}

TEST(PictureLayout, OutputPositionsMapToScreenPixels)
{
    struct Case {
        double x, y;
        int px, py;
    };
    Rect r = PictureLayout::fit(1920, 1080);  // picture from x = 240, 1440 wide, 5.4 rows per pixel
    // A column is 1440 / 320 = 4.5 wide, so 4.4 is still column 0 and 4.6 is column 1. Positions
    // outside the picture take the nearest edge pixel.
    const Case cases[] = {
        { 240, 0, 0, 0 },          { 240 + 1439.9, 1079.9, 319, 199 }, { 240 + 4.4, 5.3, 0, 0 },
        { 240 + 4.6, 5.5, 1, 1 },  { 0, 540, 0, 100 },                   { 1919, -20, 319, 0 },
        { 960, 540, 160, 100 },
    };
    for (const Case& c : cases) {
        int x = -1;
        int y = -1;
        PictureLayout::pixelAt(r, c.x, c.y, 320, 200, x, y);
        EXPECT_EQ(x, c.px) << c.x << "," << c.y;
        EXPECT_EQ(y, c.py) << c.x << "," << c.y;
    }
}

// A window of 800x600 points drawn into twice as many pixels (a
// high-density display), and one wider than 4:3 with bars on its sides.
TEST(PictureLayout, WindowPointsMapToScreenPixelsThroughTheOutputsPixels)
{
    struct Case {
        int windowWidth, windowHeight, outputWidth, outputHeight;
        int wx, wy;
        int px, py;
    };
    // Results follow from a point's centre: doubled, (2 + 0.5) * 2 = 5 gives column 5 / 5 = 1 but
    // row 5 / 6 = 0. In 1000x600 the picture spans 100 to 900, so 99 and 900 clamp.
    const Case cases[] = {
        { 800, 600, 1600, 1200, 0, 0, 0, 0 },       { 800, 600, 1600, 1200, 799, 599, 319, 199 },
        { 800, 600, 1600, 1200, 400, 300, 160, 100 }, { 800, 600, 1600, 1200, 2, 2, 1, 0 },
        { 800, 600, 1600, 1200, 3, 3, 1, 1 },       { 1000, 600, 1000, 600, 99, 300, 0, 100 },
        { 1000, 600, 1000, 600, 100, 300, 0, 100 }, { 1000, 600, 1000, 600, 900, 300, 319, 100 },
    };
    for (const Case& c : cases) {
        int x = -1;
        int y = -1;
        EXPECT_TRUE(PictureLayout::pixelAtWindowPoint(c.wx, c.wy, c.windowWidth, c.windowHeight, c.outputWidth,
                                                      c.outputHeight, 320, 200, x, y));
        EXPECT_EQ(x, c.px) << c.wx << "," << c.wy << " in " << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(y, c.py) << c.wx << "," << c.wy << " in " << c.windowWidth << "x" << c.windowHeight;
    }
    int x = -1;
    int y = -1;
    EXPECT_FALSE(PictureLayout::pixelAtWindowPoint(5, 5, 0, 0, 0, 0, 320, 200, x, y));
    EXPECT_EQ(x + y, -2) << "a window of no size moves nothing";
}

// 1920x1050 could hold 1280x960, but the factor stops at three. 100x100 still gets 320x240, the
// lower limit, though that does not fit.
TEST(PictureLayout, StartSizeIsTheLargestMultipleUpToThreeThatFits)
{
    struct Case {
        int usableWidth, usableHeight, width, height;
    };
    const Case cases[] = {
        { 1920, 1050, 960, 720 }, { 1024, 740, 960, 720 }, { 1024, 700, 640, 480 },
        { 800, 560, 640, 480 },   { 600, 400, 320, 240 },  { 100, 100, 320, 240 },
    };
    for (const Case& c : cases) {
        int w = 0;
        int h = 0;
        PictureLayout::startSize(c.usableWidth, c.usableHeight, w, h);
        EXPECT_EQ(w, c.width) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_EQ(h, c.height) << c.usableWidth << "x" << c.usableHeight;
    }
}

}  // namespace
}  // namespace bp::platform
