#pragma once

#include <cstdint>
#include <vector>

#include "doc/SpriteSet.h"
#include "gfx/Surface.h"

namespace bp::doc::test {

// 320x200 pictures and frames that tell every pixel apart.
using Picture = std::vector<uint8_t>;

inline Picture pattern(int seed)
{
    Picture p(gfx::kSurfaceBytes);
    for (int i = 0; i < gfx::kSurfaceBytes; ++i)
        p[static_cast<std::size_t>(i)] = static_cast<uint8_t>((i * 7 + seed * 13 + i / 320) % 251 + 1);
    return p;
}

inline uint8_t at(const Picture& p, int x, int y) { return p[static_cast<std::size_t>(y * 320 + x)]; }

// Fill frame i with a recognisable pattern, with colour 0 in a checkerboard so
// masked drawing has holes.
inline void paintFrame(SpriteSet& set, int16_t i, bool holes)
{
    uint8_t* f = set.frame(i);
    for (int y = 0; y < set.height(); ++y)
        for (int x = 0; x < set.width(); ++x)
            f[y * set.width() + x] = (holes && (x + y) % 2 == 0) ? 0 : static_cast<uint8_t>(100 + i + x + y);
}

}  // namespace bp::doc::test
