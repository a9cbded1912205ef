/*
 * Holds a fixed number of equal-sized sprites, each in a zeroed heap block of its own, and copies
 * pixels between a block and a full picture or from one block to another, always by the size given
 * to the constructor.
 */
#include "doc/SpriteSet.h"

#include <algorithm>
#include <cstring>

#include "gfx/Primitives.h"

namespace bp::doc {

SpriteSet::SpriteSet(int16_t count, int16_t width, int16_t height)
    : m_count(count), m_width(width), m_height(height)
{
    const std::size_t bytes = frameBytes();
    m_frames.reserve(static_cast<std::size_t>(std::max<int16_t>(count, 0)));
    for (int16_t i = 0; i < count; ++i)
        m_frames.push_back(std::make_unique<uint8_t[]>(bytes));
}

std::size_t SpriteSet::frameBytes() const
{
    // A negative side counts as 0, since cast to size_t as it is it would become a huge size.
    return static_cast<std::size_t>(std::max<int16_t>(m_width, 0)) * static_cast<std::size_t>(std::max<int16_t>(m_height, 0));
}

void SpriteSet::grabFrame(const uint8_t* source, int16_t i, int16_t x, int16_t y)
{
    gfx::copyRectToBuffer(frame(i), x, y, m_width, m_height, source);
}

void SpriteSet::putFrame(int16_t i, int16_t x, int16_t y, uint8_t* target) const
{
    gfx::copyBufferToRect(frame(i), x, y, m_width, m_height, target);
}

void SpriteSet::copyFrame(int16_t destination, int16_t source)
{
    if (destination < 0 || destination >= m_count || source < 0 || source >= m_count)
        return;
    // memcpy must not be given overlapping blocks, and a frame overlaps itself.
    if (destination == source)
        return;
    std::memcpy(frame(destination), frame(source), frameBytes());
}

}  // namespace bp::doc
