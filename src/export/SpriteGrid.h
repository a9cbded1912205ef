#pragma once

#include <cstdint>
#include <vector>

namespace bp::doc {
class SpriteSet;
}

namespace bp::exporter {

// The first `count` sprites of a set laid out left to right, `columns` to a
// row, with `spacing` pixels of colour 0 between neighbours and `margin`
// around the edge, as ImageMagick's montage -geometry +M+M puts M around the
// edge and 2M between. A grid of fewer sprites than its columns is as wide as
// its sprites. Row after row of palette indexes.
class SpriteGrid {
public:
    SpriteGrid(const doc::SpriteSet& sprites, int16_t count, int16_t columns, int16_t spacing, int16_t margin);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<uint8_t>& pixels() const { return m_pixels; }

private:
    int m_width { 0 };
    int m_height { 0 };
    std::vector<uint8_t> m_pixels {};
};

}  // namespace bp::exporter
