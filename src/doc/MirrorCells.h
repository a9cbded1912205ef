#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "doc/LineCells.h"

namespace bp::doc {

// Which of a sprite's centre lines painting is mirrored about: none, the
// upright one (left to right), the level one (top to bottom), or both.
enum class Mirror : uint8_t { Off, LeftRight, TopBottom, Both };

// The mode after `mirror`, in the order above, Off again after Both.
Mirror nextMirror(Mirror mirror);

// A cell and its mirror images, each once: one, two or four cells.
struct MirrorImages {
    std::array<Cell, 4> cells {};
    std::size_t count { 0 };

    const Cell* begin() const { return cells.data(); }
    const Cell* end() const { return cells.data() + count; }
};

// The cell first, then its images in a sprite of width x height about its
// centre lines: column k mirrors to width - 1 - k and row j to height - 1 - j,
// so on an odd side the middle cell is its own mirror.
MirrorImages mirrorImages(Cell cell, Mirror mirror, int16_t width, int16_t height);

// Each cell followed by those of its images not given before, so every cell
// comes once when the cells do; without a mirror, the cells as they are.
std::vector<Cell> mirroredCells(std::span<const Cell> cells, Mirror mirror, int16_t width, int16_t height);

}  // namespace bp::doc
