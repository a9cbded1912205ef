#pragma once

namespace bp::platform {

// Where the picture lies in the window: the 320x200 screen is shown as a 4:3
// picture (each pixel 1.2 times as tall as wide), as large as the window
// allows, centred, with black bars on the two sides that are left over.
class PictureLayout {
public:
    struct Rect {
        int x { 0 };
        int y { 0 };
        int width { 0 };
        int height { 0 };
        bool operator==(const Rect&) const = default;
    };

    // The largest 4:3 rectangle centred in an output of this size.
    static Rect fit(int outputWidth, int outputHeight);
    // The screen pixel (of `columns` x `rows`) under an output position, clamped
    // to the picture so positions beyond its edges read as its edge pixels.
    static void pixelAt(const Rect& picture, double outputX, double outputY, int columns, int rows, int& x, int& y);
    // The same for a point in the window's own coordinates, on a window of
    // windowWidth x windowHeight whose picture is drawn into outputWidth x
    // outputHeight pixels (more pixels than coordinates on high-density
    // displays). False, with x and y untouched, for a window of no size.
    static bool pixelAtWindowPoint(int windowX, int windowY, int windowWidth, int windowHeight, int outputWidth,
                                   int outputHeight, int columns, int rows, int& x, int& y);
    // The window's starting size: 320k x 240k for the largest k up to 3 that
    // fits in the usable area of the display (k at least 1).
    static void startSize(int usableWidth, int usableHeight, int& width, int& height);
};

}  // namespace bp::platform
