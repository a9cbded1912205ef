/*
 * Checks that a pointer position in CSS pixels on the page's canvas reaches the right pixel of the
 * 320 x 200 screen. PagePointer first turns position and canvas size into display pixels with the
 * pixel ratio, and PictureLayout then scales the result to the screen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/web/PagePointer.h"
#include "platform/window/PictureLayout.h"

namespace bp::platform {
namespace {

// The screen pixel the page's pointer position lands on, through the shared
// pointer scaling as the web machine uses it.
struct Pixel {
    int x;
    int y;
    bool operator==(const Pixel&) const = default;
};

Pixel pixelOf(double x, double y, double width, double height, double ratio)
{
    const auto p = PagePointer::windowPoint(x, y, width, height, ratio);
    // No case expects -1, so a call that leaves the pixel unset shows up as a failure.
    Pixel pixel { -1, -1 };
    PictureLayout::pixelAtWindowPoint(p.x, p.y, p.width, p.height, p.width, p.height, 320, 200, pixel.x, pixel.y);
    return pixel;
}

TEST(PagePointer, PositionsOnTheCanvasToScreenPixels)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double x, y, width, height, ratio;
        Pixel pixel;
    };
    // The centre of a display pixel decides. At 3.6 of 720 the pointer is in display pixel 3,
    // whose centre 3.5 * 200 / 720 = 0.97 gives row 0; at 4.0 it is 4.5 * 200 / 720 = 1.25, row 1.
    // With ratio 2, 1.5 becomes display pixel 3 of 640, column 1.
    const Case cases[] = {
        { "top left corner", 0, 0, 960, 720, 1, { 0, 0 } },
        { "bottom right corner", 959.9, 719.9, 960, 720, 1, { 319, 199 } },
        { "the middle", 480, 360, 960, 720, 1, { 160, 100 } },
        { "just inside the first pixel's right edge", 2.9, 3.5, 960, 720, 1, { 0, 0 } },
        { "the second column; the display pixel at 3.6 lies mostly in the first row", 3.0, 3.6, 960, 720, 1, { 1, 0 } },
        { "a display pixel lies where most of it is", 3.0, 4.0, 960, 720, 1, { 1, 1 } },
        { "a fractional CSS size on a zoomed page", 100.5, 50.25, 641.25, 480.9375, 1.25, { 50, 20 } },
        { "twice as many display pixels", 240, 180, 480, 360, 2, { 160, 100 } },
        { "half a CSS pixel is a display pixel there", 1.5, 0, 320, 240, 2, { 1, 0 } },
        { "a drag beyond the left and top edges", -40, -3, 960, 720, 1, { 0, 0 } },
        { "a drag beyond the right and bottom edges", 2000, 5000, 960, 720, 1, { 319, 199 } },
        { "no pixel ratio known", 480, 360, 960, 720, 0, { 160, 100 } },
        { "a position that is no number", kNaN, 360, 960, 720, 1, { 0, 100 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixelOf(c.x, c.y, c.width, c.height, c.ratio), c.pixel) << c.what;
}

TEST(PagePointer, ACanvasOfNoSizeMovesNothing)
{
    const auto p = PagePointer::windowPoint(10, 10, 0, 0, 1);
    // Two different values that are not zero, so that a write to either, or a swap, would be
    // noticed.
    int x = 7;
    int y = 9;
    EXPECT_FALSE(PictureLayout::pixelAtWindowPoint(p.x, p.y, p.width, p.height, p.width, p.height, 320, 200, x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 9);
}

}  // namespace
}  // namespace bp::platform
