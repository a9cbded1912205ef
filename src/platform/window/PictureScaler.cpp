/*
 * Scales by nearest pixel through two lookup tables, one for columns and one for rows, which
 * setLayout builds and the other methods only read. scale asks outputOf which output pixels show a
 * source part, then fills just those. A part and the whole picture go through the same tables, so
 * a part drawn alone matches the full picture. Until setLayout has run the tables are empty, and
 * scale writes nothing.
 */
#include "platform/window/PictureScaler.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace bp::platform {

namespace {

// The source index under the centre of each of `outputs` pixels.
std::vector<int> sourceMap(int sources, int outputs)
{
    std::vector<int> map(static_cast<std::size_t>(std::max(outputs, 0)));
    // Two sources over five outputs give 0, 0, 1, 1, 1. The values never fall from left to right,
    // which the binary searches in outputRange depend on.
    for (int o = 0; o < outputs; ++o)
        map[static_cast<std::size_t>(o)] =
            static_cast<int>((2 * static_cast<long>(o) + 1) * sources / (2 * static_cast<long>(outputs)));
    return map;
}

// The outputs whose source lies in [first, first + count): [begin, end).
void outputRange(const std::vector<int>& map, int first, int count, int& begin, int& end)
{
    // In the map 0, 0, 1, 1, 1, source 1 with count 1 gives begin 2 and end 5.
    begin = static_cast<int>(std::lower_bound(map.begin(), map.end(), first) - map.begin());
    end = static_cast<int>(std::lower_bound(map.begin(), map.end(), first + count) - map.begin());
}

}  // namespace

void PictureScaler::setLayout(int sourceWidth, int sourceHeight, const Rect& target)
{
    m_sourceWidth = sourceWidth;
    m_sourceHeight = sourceHeight;
    m_target = target;
    m_columnSource = sourceMap(sourceWidth, target.width);
    m_rowSource = sourceMap(sourceHeight, target.height);
}

PictureScaler::Rect PictureScaler::outputOf(const Rect& part) const
{
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
    outputRange(m_columnSource, part.x, part.width, x0, x1);
    outputRange(m_rowSource, part.y, part.height, y0, y1);
    // When the picture is shrunk, a source pixel may lie under no output centre, which leaves
    // nothing to draw.
    if (x1 <= x0 || y1 <= y0)
        return Rect {};
    return Rect { m_target.x + x0, m_target.y + y0, x1 - x0, y1 - y0 };
}

PictureScaler::Rect PictureScaler::scale(const uint32_t* source, const Rect& part, uint32_t* output,
                                         int outputPitch) const
{
    const Rect out = outputOf(part);
    if (out.width <= 0 || out.height <= 0)
        return out;
    const int firstColumn = out.x - m_target.x;
    const auto pitch = static_cast<std::size_t>(outputPitch);
    const uint32_t* previousSource = nullptr;
    const uint32_t* previousOutput = nullptr;
    for (int oy = out.y; oy < out.y + out.height; ++oy) {
        const int sy = m_rowSource[static_cast<std::size_t>(oy - m_target.y)];
        const uint32_t* from = source + static_cast<std::size_t>(sy) * static_cast<std::size_t>(m_sourceWidth);
        // `output` is the top left of the whole output, not of the target, as out already includes
        // the target's offset.
        uint32_t* to = output + static_cast<std::size_t>(oy) * pitch + static_cast<std::size_t>(out.x);
        if (from == previousSource) {
            // The same source row as the output row above: a copy of it.
            std::memcpy(to, previousOutput, static_cast<std::size_t>(out.width) * sizeof(uint32_t));
        } else {
            for (int i = 0; i < out.width; ++i)
                to[i] = from[m_columnSource[static_cast<std::size_t>(firstColumn + i)]];
        }
        previousSource = from;
        previousOutput = to;
    }
    return out;
}

}  // namespace bp::platform
