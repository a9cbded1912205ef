/*
 * Copies sprites row by row into one zero-filled picture, so gaps and margins need no drawing of
 * their own.
 */
#include "export/SpriteGrid.h"

#include <algorithm>

#include "doc/SpriteSet.h"

namespace bp::exporter {

SpriteGrid::SpriteGrid(const doc::SpriteSet& sprites, int16_t count, int16_t columns, int16_t spacing, int16_t margin)
{
    const int w = sprites.width();
    const int h = sprites.height();
    const int across = std::min<int>(columns, count);
    // Rounds up, so `columns` must not be 0. Ten 16 by 16 sprites in 4 columns, spacing 2 and
    // margin 1, give 3 rows and a picture of 72 by 54.
    const int down = (count + columns - 1) / columns;
    m_width = across * w + (across - 1) * spacing + 2 * margin;
    m_height = down * h + (down - 1) * spacing + 2 * margin;
    m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0);
    for (int16_t i = 0; i < count; ++i) {
        const int x = margin + (i % columns) * (w + spacing);
        const int y = margin + (i / columns) * (h + spacing);
        const uint8_t* frame = sprites.frame(i);
        for (int j = 0; j < h; ++j)
            std::copy_n(frame + j * w, w, m_pixels.begin() + (static_cast<std::ptrdiff_t>(y + j) * m_width + x));
    }
}

}  // namespace bp::exporter
