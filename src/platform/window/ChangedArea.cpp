/*
 * Finds dirty rectangles by scanning a one-byte-a-pixel picture from the top row down and growing
 * a single bounding box, which both scans share. The rest is rectangle arithmetic on half-open
 * extents, where x + width is the first column outside. Nothing is kept between calls, and an
 * all-zero rectangle stands for "nothing to show".
 */
#include "platform/window/ChangedArea.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace bp::platform {

namespace {

// The smallest rectangle around the columns of the rows given to it.
class Bound {
public:
    // Left starts at the width and right at -1, so the first row added is searched over its full
    // width.
    explicit Bound(int width) : m_left(width) {}

    // Columns `left` to `right` of row y hold something.
    void add(int y, int left, int right)
    {
        // Rows must come in increasing y: the first fixes the top, and each later one simply
        // becomes the bottom.
        if (m_top < 0)
            m_top = y;
        m_bottom = y;
        m_left = std::min(m_left, left);
        m_right = std::max(m_right, right);
    }
    // Columns outside [left(), right()] are the only ones that can widen it.
    int left() const { return m_left; }
    int right() const { return m_right; }
    ChangedArea::Rect rect() const
    {
        if (m_top < 0)
            return ChangedArea::Rect {};
        return ChangedArea::Rect { m_left, m_top, m_right - m_left + 1, m_bottom - m_top + 1 };
    }

private:
    int m_top { -1 };
    int m_bottom { -1 };
    int m_left;
    int m_right { -1 };
};

}  // namespace

ChangedArea::Rect ChangedArea::between(const uint8_t* a, const uint8_t* b, int width, int height)
{
    const auto w = static_cast<std::size_t>(width);
    Bound bound(width);
    for (int y = 0; y < height; ++y) {
        const uint8_t* ra = a + static_cast<std::size_t>(y) * w;
        const uint8_t* rb = b + static_cast<std::size_t>(y) * w;
        if (std::memcmp(ra, rb, w) == 0)
            continue;
        // Only the columns not yet inside the rectangle need looking at.
        int x = 0;
        // With columns 10 to 20 already held, a row differing only at 15 stops at x = 10 and z =
        // 20 and widens nothing.
        while (x < bound.left() && ra[x] == rb[x])
            ++x;
        int z = width - 1;
        while (z > bound.right() && ra[z] == rb[z])
            --z;
        bound.add(y, x, z);
    }
    return bound.rect();
}

ChangedArea::Rect ChangedArea::ofColours(const uint8_t* screen, int width, int height,
                                         const std::array<bool, 256>& colours)
{
    const auto w = static_cast<std::size_t>(width);
    Bound bound(width);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = screen + static_cast<std::size_t>(y) * w;
        int x = 0;
        // This search can't stop at bound.left(): only reaching the width proves that the row has
        // no marked pixel.
        while (x < width && !colours[row[x]])
            ++x;
        if (x == width)
            continue;
        int z = width - 1;
        while (z > bound.right() && !colours[row[z]])
            --z;
        bound.add(y, x, z);
    }
    return bound.rect();
}

ChangedArea::Rect ChangedArea::clip(const Rect& r, int width, int height)
{
    int x0 = std::max(r.x, 0);
    int y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.width, width);
    int y1 = std::min(r.y + r.height, height);
    // An 11 wide rectangle at x = -3 keeps columns 0 to 7; one wholly outside ends up here.
    if (x1 <= x0 || y1 <= y0)
        return Rect {};
    return Rect { x0, y0, x1 - x0, y1 - y0 };
}

ChangedArea::Rect ChangedArea::unite(const Rect& a, const Rect& b)
{
    // Without this, an empty rectangle at (0, 0) would stretch the union to the corner.
    if (empty(a))
        return b;
    if (empty(b))
        return a;
    int x0 = std::min(a.x, b.x);
    int y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.width, b.x + b.width);
    int y1 = std::max(a.y + a.height, b.y + b.height);
    return Rect { x0, y0, x1 - x0, y1 - y0 };
}

bool ChangedArea::overlap(const Rect& a, const Rect& b)
{
    // A zero-width rectangle inside another would pass the comparisons below. Rectangles that
    // merely touch fail them.
    if (empty(a) || empty(b))
        return false;
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace bp::platform
