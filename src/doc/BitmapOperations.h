#pragma once

#include <cstdint>

namespace bp::doc {

// One frame block: width x height palette indexes, row after row.
struct FrameBlock {
    uint8_t* pixels { nullptr };
    int16_t width { 0 };
    int16_t height { 0 };
};

// The whole-sprite operations of the Bit-Map menu on one frame. Scrolls wrap
// round: the column or row pushed out at one edge comes in at the other.
void fillFrame(FrameBlock frame, uint8_t value);
void scrollLeft(FrameBlock frame);
void scrollRight(FrameBlock frame);
void scrollUp(FrameBlock frame);
void scrollDown(FrameBlock frame);
void flipHorizontal(FrameBlock frame);
void flipVertical(FrameBlock frame);
// Every index i becomes 255 - i.
void invertFrame(FrameBlock frame);
// Every pixel equal to `from` becomes `to`.
void replaceColour(FrameBlock frame, uint8_t from, uint8_t to);

}  // namespace bp::doc
