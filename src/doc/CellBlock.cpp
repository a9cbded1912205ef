/*
 * Box arithmetic on inclusive corners, and copying, cropping, overlaying and flipping of cell
 * blocks stored row after row.
 */
#include "doc/CellBlock.h"

#include <algorithm>

#include "doc/BitmapOperations.h"

namespace bp::doc {

CellBox CellBox::between(Cell a, Cell b)
{
    // Each axis is sorted by itself: (5, 2) and (3, 7) give the box (3, 2) to (5, 7).
    return CellBox { Cell { std::min(a.k, b.k), std::min(a.j, b.j) }, Cell { std::max(a.k, b.k), std::max(a.j, b.j) } };
}

CellBox CellBox::sized(Cell first, int16_t width, int16_t height)
{
    // The last cell is included, hence the 1 taken off: 4 cells from column 2 end at column 5.
    return CellBox { first,
                     Cell { static_cast<int16_t>(first.k + width - 1), static_cast<int16_t>(first.j + height - 1) } };
}

CellBox CellBox::movedTo(Cell at) const { return sized(at, width(), height()); }

CellBlock CellBlock::filled(int16_t width, int16_t height, uint8_t colour)
{
    return CellBlock { width, height, std::vector<uint8_t>(static_cast<std::size_t>(width * height), colour) };
}

CellBlock CellBlock::cropped(int16_t maxWidth, int16_t maxHeight) const
{
    const auto w = std::min(width, maxWidth);
    const auto h = std::min(height, maxHeight);
    CellBlock part = filled(w, h);
    // Source rows are `width` apart, but those of the part only `w`.
    for (int16_t j = 0; j < h; ++j)
        std::copy_n(pixels.begin() + j * width, w, part.pixels.begin() + j * w);
    return part;
}

CellBlock CellBlock::over(const CellBlock& under) const
{
    CellBlock shown = under;
    // Cells are paired by index, so they line up only when both widths agree; the double bound
    // keeps to the shorter block.
    for (std::size_t i = 0; i < pixels.size() && i < shown.pixels.size(); ++i)
        if (pixels[i] != 0)
            shown.pixels[i] = pixels[i];
    return shown;
}

void CellBlock::flipHorizontally() { flipHorizontal(FrameBlock { pixels.data(), width, height }); }

void CellBlock::flipVertically() { flipVertical(FrameBlock { pixels.data(), width, height }); }

}  // namespace bp::doc
