#pragma once

#include <cstdint>

namespace bp::files {

// Where sprite i of width x height lies on the 320x200 sheet: side by side
// from (0, 0), 320 div width to a row, rows following without gaps. Saving,
// viewing and opening all use this one layout, so a saved sheet reads back
// sprite for sprite.
inline void sheetPlace(int16_t i, int16_t width, int16_t height, int16_t& x, int16_t& y)
{
    const int16_t perRow = static_cast<int16_t>(320 / width);
    x = static_cast<int16_t>((i % perRow) * width);
    y = static_cast<int16_t>((i / perRow) * height);
}

}  // namespace bp::files
