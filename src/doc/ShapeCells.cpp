#include "doc/ShapeCells.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace bp::doc {

namespace {

// The box of two corners: left, top, width, height.
struct Box {
    int left;
    int top;
    int width;
    int height;
};

Box boxOf(Cell a, Cell b)
{
    const int left = std::min(a.k, b.k);
    const int top = std::min(a.j, b.j);
    return Box { left, top, std::max(a.k, b.k) - left + 1, std::max(a.j, b.j) - top + 1 };
}

// The cells of the box marked in `inside` (width x height, row after row),
// only those with an edge on a cell not marked (or on the box's side) unless
// `filled`.
std::vector<Cell> cellsOf(const Box& box, const std::vector<bool>& inside, bool filled)
{
    const auto at = [&](int k, int j) {
        return k >= 0 && j >= 0 && k < box.width && j < box.height &&
               inside[static_cast<std::size_t>(j * box.width + k)];
    };
    std::vector<Cell> cells;
    for (int j = 0; j < box.height; ++j)
        for (int k = 0; k < box.width; ++k)
            if (at(k, j) && (filled || !at(k - 1, j) || !at(k + 1, j) || !at(k, j - 1) || !at(k, j + 1)))
                cells.push_back(Cell { static_cast<int16_t>(box.left + k), static_cast<int16_t>(box.top + j) });
    return cells;
}

// The semi-axis of an ellipse along `cells` cells: from the middle to a
// little past the outer cells' centres, so that small ellipses are round.
double semiAxis(int cells) { return (cells - 1) / 2.0 + 0.25; }

// Half the span of cells, about the middle of `across` cells, that the
// ellipse covers at `index` of `along` cells along the other axis; at least
// the middle cell (or two).
int halfSpan(int across, int along, int index)
{
    const double offset = (index - (along - 1) / 2.0) / semiAxis(along);
    const double reach = std::sqrt(std::max(0.0, 1.0 - offset * offset)) * across / 2.0;
    // The cells whose centres lie within reach of the middle.
    const int half = static_cast<int>(std::floor(reach + (across % 2 == 0 ? 0.5 : 0.0)));
    return std::max(half, across % 2 == 0 ? 1 : 0);
}

}  // namespace

std::vector<Cell> rectangleCells(Cell a, Cell b, bool filled)
{
    const Box box = boxOf(a, b);
    return cellsOf(box, std::vector<bool>(static_cast<std::size_t>(box.width * box.height), true), filled);
}

std::vector<Cell> ellipseCells(Cell a, Cell b, bool filled)
{
    const Box box = boxOf(a, b);
    std::vector<bool> inside(static_cast<std::size_t>(box.width * box.height), false);
    const auto mark = [&](int k, int j) { inside[static_cast<std::size_t>(j * box.width + k)] = true; };
    // Each row's span and each column's span about the middle, so that every
    // row and column of the box has cells: the ellipse meets all four sides,
    // and both passes are symmetric about the middle lines.
    for (int j = 0; j < box.height; ++j) {
        const int half = halfSpan(box.width, box.height, j);
        const int from = box.width / 2 - half;
        const int to = box.width % 2 == 0 ? box.width / 2 + half - 1 : box.width / 2 + half;
        for (int k = std::max(0, from); k <= std::min(box.width - 1, to); ++k)
            mark(k, j);
    }
    for (int k = 0; k < box.width; ++k) {
        const int half = halfSpan(box.height, box.width, k);
        const int from = box.height / 2 - half;
        const int to = box.height % 2 == 0 ? box.height / 2 + half - 1 : box.height / 2 + half;
        for (int j = std::max(0, from); j <= std::min(box.height - 1, to); ++j)
            mark(k, j);
    }
    return cellsOf(box, inside, filled);
}

}  // namespace bp::doc
