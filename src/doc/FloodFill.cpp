#include "doc/FloodFill.h"

#include <vector>

namespace bp::doc {

int floodFill(FrameBlock frame, int16_t k, int16_t j, uint8_t colour)
{
    const int width = frame.width;
    const int height = frame.height;
    if (k < 0 || k >= width || j < 0 || j >= height)
        return 0;
    auto at = [&](int x, int y) -> uint8_t& { return frame.pixels[y * width + x]; };
    const uint8_t old = at(k, j);
    if (old == colour)
        return 0;

    // Runs along rows: each seed is filled out to both ends of its run, and
    // the rows above and below get a seed for every run of the old colour
    // that touches it. Once filled, a cell no longer has the old colour, so
    // nothing is visited twice and the seeds never outnumber the cells.
    struct Seed {
        int x;
        int y;
    };
    std::vector<Seed> seeds { Seed { k, j } };
    int changed = 0;
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        if (at(seed.x, seed.y) != old)
            continue;
        int left = seed.x;
        while (left > 0 && at(left - 1, seed.y) == old)
            --left;
        int right = seed.x;
        while (right + 1 < width && at(right + 1, seed.y) == old)
            ++right;
        for (int x = left; x <= right; ++x)
            at(x, seed.y) = colour;
        changed += right - left + 1;
        for (const int y : { seed.y - 1, seed.y + 1 }) {
            if (y < 0 || y >= height)
                continue;
            for (int x = left; x <= right; ++x) {
                if (at(x, y) == old && (x == left || at(x - 1, y) != old))
                    seeds.push_back(Seed { x, y });
            }
        }
    }
    return changed;
}

}  // namespace bp::doc
