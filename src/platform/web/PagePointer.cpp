/*
 * Scales the page's CSS pixels to display pixels as bounded whole numbers.
 */
#include "platform/web/PagePointer.h"

#include <algorithm>
#include <cmath>

namespace bp::platform {

namespace {

// Far beyond any canvas, and well inside int.
constexpr double kLimit = 1.0e6;

int whole(double value, bool round)
{
    // Clamping would let NaN through to an undefined int conversion.
    if (!std::isfinite(value))
        return 0;
    value = std::clamp(value, -kLimit, kLimit);
    return static_cast<int>(round ? std::lround(value) : std::floor(value));
}

}  // namespace

PagePointer::WindowPoint PagePointer::windowPoint(double x, double y, double width, double height, double pixelRatio)
{
    const double ratio = std::isfinite(pixelRatio) && pixelRatio > 0 ? pixelRatio : 1.0;
    // Positions floor, sizes round: at ratio 1.5, x 10.5 (15.75) gives 15 and width 333 (499.5)
    // gives 500.
    return WindowPoint { whole(x * ratio, false), whole(y * ratio, false), whole(width * ratio, true),
                         whole(height * ratio, true) };
}

}  // namespace bp::platform
