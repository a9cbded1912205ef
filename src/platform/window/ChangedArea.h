#pragma once

#include <array>
#include <cstdint>

#include "platform/window/PictureLayout.h"

namespace bp::platform {

// Rectangles of a picture that need showing again: where two copies of the
// screen differ, and where the pointer is drawn. Empty rectangles have no
// width or height.
class ChangedArea {
public:
    using Rect = PictureLayout::Rect;

    // The smallest rectangle holding every byte in which `a` and `b` (each
    // `width` x `height`, one byte a pixel) differ; empty when they are equal.
    static Rect between(const uint8_t* a, const uint8_t* b, int width, int height);
    // The smallest rectangle holding every pixel of `screen` (`width` x
    // `height`, one byte a pixel) whose colour is marked in `colours`: where a
    // change of those colour table entries shows; empty when none is seen.
    static Rect ofColours(const uint8_t* screen, int width, int height, const std::array<bool, 256>& colours);
    // The part of `r` inside a picture of `width` x `height`.
    static Rect clip(const Rect& r, int width, int height);
    // The smallest rectangle holding both (an empty one adds nothing).
    static Rect unite(const Rect& a, const Rect& b);
    static bool empty(const Rect& r) { return r.width <= 0 || r.height <= 0; }
    static bool overlap(const Rect& a, const Rect& b);
};

}  // namespace bp::platform
