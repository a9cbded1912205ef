/*
 * Stores the frames as separate blocks and moves one masked frame at a time over a picture, using
 * a single background block for the pixels it covers. drawMasked fills that block and sets both
 * positions; each moveMasked then puts the old pixels back, saves the new ones and ends by making
 * the previous position equal the current one. Because the frames share the block, only the latest
 * draw can be undone. A move therefore relies on a drawMasked or an earlier move having left
 * background and previous position in step.
 */
#include "sprite/SpriteSet.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gfx/Primitives.h"

namespace bp::sprite {

namespace {

// Negative sides count as zero, since converting them straight to size_t would give a huge size.
std::size_t blockBytes(int16_t width, int16_t height)
{
    return static_cast<std::size_t>(std::max<int16_t>(width, 0)) * static_cast<std::size_t>(std::max<int16_t>(height, 0));
}

}  // namespace

SpriteSet::SpriteSet(int16_t count, int16_t width, int16_t height, gfx::Surface screen, gfx::Surface work)
    : m_count(count), m_width(width), m_height(height), m_screen(screen), m_work(work)
{
    const std::size_t bytes = blockBytes(width, height);
    m_frames.reserve(static_cast<std::size_t>(std::max<int16_t>(count, 0)));
    // make_unique zeroes each block, so a new frame is wholly colour 0 and drawMasked leaves the
    // target unchanged.
    for (int16_t i = 0; i < count; ++i)
        m_frames.push_back(std::make_unique<uint8_t[]>(bytes));
    m_background = std::make_unique<uint8_t[]>(bytes);
}

void SpriteSet::grabFrame(const uint8_t* source, int16_t i, int16_t x, int16_t y)
{
    gfx::copyRectToBuffer(frame(i), x, y, m_width, m_height, source);
}

// The previous position stays as it was, unlike in drawMasked; restoreBackground still works,
// because it reads the current one.
void SpriteSet::draw(int16_t i, int16_t x, int16_t y, gfx::Surface target)
{
    gfx::copyRectToBuffer(m_background.get(), x, y, m_width, m_height, target);
    gfx::copyBufferToRect(frame(i), x, y, m_width, m_height, target);
    m_posX = x;
    m_posY = y;
}

void SpriteSet::drawMasked(int16_t i, int16_t x, int16_t y, gfx::Surface target)
{
    gfx::copyRectToBuffer(m_background.get(), x, y, m_width, m_height, target);
    gfx::copyBufferToRectMasked(frame(i), x, y, m_width, m_height, target);
    m_posX = m_prevX = x;
    m_posY = m_prevY = y;
}

void SpriteSet::setPosition(int16_t x, int16_t y)
{
    m_posX = m_prevX = x;
    m_posY = m_prevY = y;
}

void SpriteSet::moveMasked(int16_t dx, int16_t dy, int16_t i)
{
    // This must come before the save below: where old and new places overlap, the background block
    // would otherwise pick up the sprite's own pixels.
    gfx::copyBufferToRect(m_background.get(), m_prevX, m_prevY, m_width, m_height, m_work);

    m_posX = static_cast<int16_t>(m_posX + dx);
    m_posY = static_cast<int16_t>(m_posY + dy);
    const auto maxX = static_cast<int16_t>(gfx::kSurfaceWidth - m_width);
    const auto maxY = static_cast<int16_t>(gfx::kSurfaceHeight - m_height);
    if (m_posX < 0)
        m_posX = 0;
    else if (m_posX > maxX)
        m_posX = maxX;
    if (m_posY < 0)
        m_posY = 0;
    else if (m_posY > maxY)
        m_posY = maxY;

    gfx::copyRectToBuffer(m_background.get(), m_posX, m_posY, m_width, m_height, m_work);
    gfx::copyBufferToRectMasked(frame(i), m_posX, m_posY, m_width, m_height, m_work);

    // One copy covering the old and the new place: erases and redraws without flicker.
    const int16_t left = std::min(m_posX, m_prevX);
    const int16_t top = std::min(m_posY, m_prevY);
    // The rectangle grows by the distance moved. A frame 16 wide going from x 10 to x 13 gives
    // left 10 and w 19, reaching column 28, the new right edge.
    const auto w = static_cast<int16_t>(m_width + std::abs(m_posX - m_prevX));
    const auto h = static_cast<int16_t>(m_height + std::abs(m_posY - m_prevY));
    gfx::copyRect(left, top, m_screen, left, top, m_work, w, h);

    m_prevX = m_posX;
    m_prevY = m_posY;
}

void SpriteSet::restoreBackground(gfx::Surface target) const
{
    gfx::copyBufferToRect(m_background.get(), m_posX, m_posY, m_width, m_height, target);
}

void SpriteSet::copyFrame(int16_t destination, int16_t source)
{
    if (destination < 0 || destination >= m_count || source < 0 || source >= m_count)
        return;
    // Besides saving work, this keeps memcpy from getting the same block as source and
    // destination, which it does not allow.
    if (destination == source)
        return;
    std::memcpy(frame(destination), frame(source), blockBytes(m_width, m_height));
}

}  // namespace bp::sprite
