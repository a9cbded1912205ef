#pragma once

#include <cstdint>

#include "platform/window/PictureLayout.h"

namespace bp::platform {

// The mouse driver's pointer: an arrow of white with a black outline, its hot
// spot at the tip (top left). Drawn over the shown picture only, never into
// the screen memory.
class PointerArrow {
public:
    static constexpr int kWidth = 11;
    static constexpr int kHeight = 16;
    static constexpr uint32_t kOutline = 0xFF000000;  // ARGB
    static constexpr uint32_t kFill = 0xFFFFFFFF;

    // Draw with the tip at (x, y) into an ARGB picture of `width` x `height`,
    // each arrow pixel `xScale` picture pixels wide; clipped at the edges.
    static void draw(uint32_t* argb, int width, int height, int x, int y, int xScale = 1);
    // The rectangle the arrow covers with its tip at (x, y), unclipped.
    static PictureLayout::Rect bounds(int x, int y, int xScale = 1) { return { x, y, kWidth * xScale, kHeight }; }
    // 'X' outline, '.' fill, ' ' transparent; row r of the arrow.
    static const char* row(int r);
};

}  // namespace bp::platform
