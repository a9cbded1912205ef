#pragma once

#include <cstdint>
#include <vector>

#include "doc/LineCells.h"

namespace bp::doc {

// A box of cells of a sprite: from `first` (its top-left cell) to `last`
// (its bottom-right one), both included.
struct CellBox {
    Cell first {};
    Cell last {};

    // The box with corners `a` and `b`, in any order.
    static CellBox between(Cell a, Cell b);
    // The box of width x height cells whose top-left cell is `first`.
    static CellBox sized(Cell first, int16_t width, int16_t height);
    int16_t width() const { return static_cast<int16_t>(last.k - first.k + 1); }
    int16_t height() const { return static_cast<int16_t>(last.j - first.j + 1); }
    bool contains(Cell cell) const
    {
        return cell.k >= first.k && cell.k <= last.k && cell.j >= first.j && cell.j <= last.j;
    }
    // The same size with its top-left cell at `at`.
    CellBox movedTo(Cell at) const;
    friend bool operator==(const CellBox&, const CellBox&) = default;
};

// Cells taken out of a sprite (or to go into one): width x height palette
// indexes, row after row; none when empty.
struct CellBlock {
    int16_t width { 0 };
    int16_t height { 0 };
    std::vector<uint8_t> pixels {};

    // A block of width x height cells of `colour`.
    static CellBlock filled(int16_t width, int16_t height, uint8_t colour = 0);
    bool empty() const { return pixels.empty(); }
    // Its top-left part of at most width x height cells.
    CellBlock cropped(int16_t maxWidth, int16_t maxHeight) const;
    // Its cells that are not colour 0 put over `under` (the same size): what
    // the block shows laid on those cells, colour 0 in it being see-through.
    CellBlock over(const CellBlock& under) const;
    // Each row (or each column) reversed.
    void flipHorizontally();
    void flipVertically();
    friend bool operator==(const CellBlock&, const CellBlock&) = default;
};

}  // namespace bp::doc
