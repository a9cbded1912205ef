/*
 * Reflects cells across the middle of a sprite, giving each resulting cell once. mirroredCells()
 * runs every cell through mirrorImages() and drops what an earlier cell already gave, so shapes
 * that cross the middle line hold no doubles.
 */
#include "doc/MirrorCells.h"

#include <algorithm>

namespace bp::doc {

Mirror nextMirror(Mirror mirror)
{
    switch (mirror) {
    case Mirror::Off: return Mirror::LeftRight;
    case Mirror::LeftRight: return Mirror::TopBottom;
    case Mirror::TopBottom: return Mirror::Both;
    case Mirror::Both: break;
    }
    return Mirror::Off;
}

MirrorImages mirrorImages(Cell cell, Mirror mirror, int16_t width, int16_t height)
{
    const bool acrossK = mirror == Mirror::LeftRight || mirror == Mirror::Both;
    const bool acrossJ = mirror == Mirror::TopBottom || mirror == Mirror::Both;
    // In a width of 16, column 3 goes to 12; in a width of 15, column 7 stays at 7, and add() then
    // drops the double.
    const auto k = static_cast<int16_t>(width - 1 - cell.k);
    const auto j = static_cast<int16_t>(height - 1 - cell.j);
    MirrorImages images;
    const auto add = [&images](Cell c) {
        if (std::find(images.begin(), images.end(), c) == images.end())
            images.cells[images.count++] = c;
    };
    add(cell);
    if (acrossK)
        add(Cell { k, cell.j });
    if (acrossJ)
        add(Cell { cell.k, j });
    if (acrossK && acrossJ)
        add(Cell { k, j });
    return images;
}

std::vector<Cell> mirroredCells(std::span<const Cell> cells, Mirror mirror, int16_t width, int16_t height)
{
    // Without a mirror the cells are copied as given, doubles included.
    if (mirror == Mirror::Off)
        return std::vector<Cell>(cells.begin(), cells.end());
    // The cells given so far by their place in the sprite, so that a
    // shape's thousands of cells cost no search.
    std::vector<bool> seen(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
    std::vector<Cell> out;
    out.reserve(cells.size() * (mirror == Mirror::Both ? 4 : 2));
    for (const Cell& cell : cells)
        for (const Cell& image : mirrorImages(cell, mirror, width, height)) {
            // Row by row: in a width of 16, column 3 of row 2 is place 35. The cells must lie
            // inside the sprite, as the place is not checked against the size of `seen`.
            const auto at = static_cast<std::size_t>(image.j) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(image.k);
            if (!seen[at]) {
                seen[at] = true;
                out.push_back(image);
            }
        }
    return out;
}

}  // namespace bp::doc
