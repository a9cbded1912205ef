/*
 * Edits a frame's pixels in place, treating them as one block of rows without gaps. FrameBlock is
 * passed by value but only points at the pixels, so the changes reach the caller's data.
 */
#include "doc/BitmapOperations.h"

#include <algorithm>

namespace bp::doc {

namespace {

uint8_t* row(FrameBlock f, int16_t j) { return f.pixels + j * f.width; }
uint8_t* end(FrameBlock f) { return f.pixels + f.height * f.width; }

}  // namespace

void fillFrame(FrameBlock frame, uint8_t value) { std::fill(frame.pixels, end(frame), value); }

// Each row turns by itself and the pixel pushed out returns at the other end: 1 2 3 4 becomes 2 3
// 4 1. The width must be at least 1.
void scrollLeft(FrameBlock frame)
{
    for (int16_t j = 0; j < frame.height; ++j)
        std::rotate(row(frame, j), row(frame, j) + 1, row(frame, j) + frame.width);
}

void scrollRight(FrameBlock frame)
{
    for (int16_t j = 0; j < frame.height; ++j)
        std::rotate(row(frame, j), row(frame, j) + frame.width - 1, row(frame, j) + frame.width);
}

void scrollUp(FrameBlock frame) { std::rotate(frame.pixels, frame.pixels + frame.width, end(frame)); }

void scrollDown(FrameBlock frame) { std::rotate(frame.pixels, end(frame) - frame.width, end(frame)); }

void flipHorizontal(FrameBlock frame)
{
    for (int16_t j = 0; j < frame.height; ++j)
        std::reverse(row(frame, j), row(frame, j) + frame.width);
}

// With an odd height the two indices meet at the middle row, which stays put.
void flipVertical(FrameBlock frame)
{
    for (int16_t top = 0, bottom = static_cast<int16_t>(frame.height - 1); top < bottom; ++top, --bottom)
        std::swap_ranges(row(frame, top), row(frame, top) + frame.width, row(frame, bottom));
}

// Doing this twice restores the frame: 0x12 becomes 0xED, then 0x12 again.
void invertFrame(FrameBlock frame)
{
    std::transform(frame.pixels, end(frame), frame.pixels, [](uint8_t p) { return static_cast<uint8_t>(p ^ 0xFF); });
}

void replaceColour(FrameBlock frame, uint8_t from, uint8_t to) { std::replace(frame.pixels, end(frame), from, to); }

}  // namespace bp::doc
