/*
 * Stamps a fixed arrow onto an ARGB picture from a grid of characters, one per arrow pixel.
 * Clipping is done for each pixel, so the tip may lie outside the picture, and blank cells leave
 * the picture as it was.
 */
#include "platform/window/PointerArrow.h"

#include <cstddef>

namespace bp::platform {

namespace {

constexpr const char* kShape[PointerArrow::kHeight] = {
    "X          ",
    "XX         ",
    "X.X        ",
    "X..X       ",
    "X...X      ",
    "X....X     ",
    "X.....X    ",
    "X......X   ",
    "X.......X  ",
    "X........X ",
    "X.....XXXXX",
    "X..X..X    ",
    "X.X X..X   ",
    "XX  X..X   ",
    "     X..X  ",
    "      XX   ",
};

}  // namespace

// r has to be from 0 to kHeight - 1; it is not checked here.
const char* PointerArrow::row(int r) { return kShape[r]; }

void PointerArrow::draw(uint32_t* argb, int width, int height, int x, int y, int xScale)
{
    for (int r = 0; r < kHeight; ++r) {
        int py = y + r;
        if (py < 0 || py >= height)
            continue;
        for (int c = 0; c < kWidth; ++c) {
            char cell = kShape[r][c];
            if (cell == ' ')
                continue;
            uint32_t colour = cell == 'X' ? kOutline : kFill;
            for (int s = 0; s < xScale; ++s) {
                // Only the width is stretched: with x 10 and xScale 2, cell 3 fills columns 16 and
                // 17.
                int px = x + c * xScale + s;
                if (px >= 0 && px < width)
                    argb[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)] =
                        colour;
            }
        }
    }
}

}  // namespace bp::platform
