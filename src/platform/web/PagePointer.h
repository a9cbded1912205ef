#pragma once

namespace bp::platform {

// Pointer positions as the page reports them: CSS pixels from the canvas's
// top left corner, fractional on zoomed and high-density displays, and beyond
// the canvas's edges while a button is held (the canvas keeps the pointer
// until the release). The shared pointer scaling takes whole window points:
// they are given in the display's own pixels, the finest the page has.
class PagePointer {
public:
    struct WindowPoint {
        int x { 0 };
        int y { 0 };
        int width { 0 };   // the canvas, in the same pixels
        int height { 0 };
        bool operator==(const WindowPoint&) const = default;
    };

    // (x, y) on a canvas shown `width` x `height` CSS pixels large, with
    // `pixelRatio` display pixels to the CSS pixel (1 where it is not a
    // finite number above 0).
    static WindowPoint windowPoint(double x, double y, double width, double height, double pixelRatio);
};

}  // namespace bp::platform
