/*
 * Works out where the picture lies in the window and which screen pixel a point falls on.
 * pixelAtWindowPoint() scales a window point to output pixels, takes the rectangle from fit() and
 * lets pixelAt() do the rest. No state is kept.
 */
#include "platform/window/PictureLayout.h"

#include <algorithm>
#include <cmath>

namespace bp::platform {

PictureLayout::Rect PictureLayout::fit(int outputWidth, int outputHeight)
{
    if (outputWidth <= 0 || outputHeight <= 0)
        return Rect {};
    Rect r;
    // Cross-multiplying compares the shapes without fractions. For 1000 x 600, 3000 >= 2400, so
    // the height is used in full, the width is 2401 / 3 = 800 and x is 100.
    if (static_cast<long>(outputWidth) * 3 >= static_cast<long>(outputHeight) * 4) {
        r.height = outputHeight;
        r.width = std::max(1, static_cast<int>((static_cast<long>(outputHeight) * 4 + 1) / 3));
        r.width = std::min(r.width, outputWidth);
    } else {
        r.width = outputWidth;
        r.height = std::max(1, static_cast<int>((static_cast<long>(outputWidth) * 3 + 2) / 4));
        r.height = std::min(r.height, outputHeight);
    }
    r.x = (outputWidth - r.width) / 2;
    r.y = (outputHeight - r.height) / 2;
    return r;
}

void PictureLayout::pixelAt(const Rect& picture, double outputX, double outputY, int columns, int rows, int& x,
                            int& y)
{
    // An empty picture would mean dividing by zero below.
    if (picture.width <= 0 || picture.height <= 0) {
        x = 0;
        y = 0;
        return;
    }
    double fx = (outputX - picture.x) * columns / picture.width;
    double fy = (outputY - picture.y) * rows / picture.height;
    // With the picture at x 100 and 800 wide, output 500 gives 400 * 320 / 800 = column 160 of
    // 320.
    x = std::clamp(static_cast<int>(std::floor(fx)), 0, columns - 1);
    y = std::clamp(static_cast<int>(std::floor(fy)), 0, rows - 1);
}

bool PictureLayout::pixelAtWindowPoint(int windowX, int windowY, int windowWidth, int windowHeight, int outputWidth,
                                       int outputHeight, int columns, int rows, int& x, int& y)
{
    if (windowWidth <= 0 || windowHeight <= 0)
        return false;
    // The centre of the window point, in output pixels.
    double outputX = (windowX + 0.5) * outputWidth / windowWidth;
    double outputY = (windowY + 0.5) * outputHeight / windowHeight;
    pixelAt(fit(outputWidth, outputHeight), outputX, outputY, columns, rows, x, y);
    return true;
}

void PictureLayout::startSize(int usableWidth, int usableHeight, int& width, int& height)
{
    // Tries 960 x 720, then 640 x 480; 320 x 240 is taken even if it does not fit.
    int k = 3;
    while (k > 1 && (320 * k > usableWidth || 240 * k > usableHeight))
        --k;
    width = 320 * k;
    height = 240 * k;
}

}  // namespace bp::platform
