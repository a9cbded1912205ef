#pragma once

#include <string>
#include <vector>

#include "doc/LineCells.h"

namespace bp::doc::test {

// Cells as "(k,j)" one after another, in their order: a list of cells that a
// failed check prints whole and a table of cases writes out by hand.
inline std::string asText(const std::vector<Cell>& cells)
{
    std::string text;
    for (const Cell& c : cells)
        text += "(" + std::to_string(c.k) + "," + std::to_string(c.j) + ")";
    return text;
}

}  // namespace bp::doc::test
