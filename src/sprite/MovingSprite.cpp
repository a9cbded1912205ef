/*
 * Moves one frame of a sprite set over a picture by saving the pixels it covers and putting them
 * back before the next step. A first drawMasked fills the background block and fixes the position;
 * moveMasked then restores, saves and draws on the work surface and copies the result to the
 * screen. Since the steps share that one block, it must hold the pixels at the previous position
 * whenever moveMasked starts.
 */
#include "sprite/MovingSprite.h"

#include <algorithm>
#include <cstdlib>

#include "doc/SpriteSet.h"
#include "gfx/Primitives.h"

namespace bp::sprite {

MovingSprite::MovingSprite(const doc::SpriteSet& sprites, gfx::Surface screen, gfx::Surface work)
    : m_sprites(&sprites)
    , m_width(sprites.width())
    , m_height(sprites.height())
    , m_background(std::make_unique<uint8_t[]>(sprites.frameBytes()))
    , m_screen(screen)
    , m_work(work)
{
}

void MovingSprite::drawMasked(int16_t i, int16_t x, int16_t y, gfx::Surface target)
{
    // Saved before the frame is drawn, or the block would hold the sprite's own pixels.
    gfx::copyRectToBuffer(m_background.get(), x, y, m_width, m_height, target);
    gfx::copyBufferToRectMasked(m_sprites->frame(i), x, y, m_width, m_height, target);
    m_posX = m_prevX = x;
    m_posY = m_prevY = y;
}

void MovingSprite::setPosition(int16_t x, int16_t y)
{
    m_posX = m_prevX = x;
    m_posY = m_prevY = y;
}

void MovingSprite::moveMasked(int16_t dx, int16_t dy, int16_t i)
{
    // The old place is restored before the new one is saved: where the two overlap, the save would
    // otherwise pick up the sprite.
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
    gfx::copyBufferToRectMasked(m_sprites->frame(i), m_posX, m_posY, m_width, m_height, m_work);

    // One copy covering the old and the new place: erases and redraws without flicker.
    const int16_t left = std::min(m_posX, m_prevX);
    const int16_t top = std::min(m_posY, m_prevY);
    // A frame 16 wide that moves from x 100 to 103 gives left 100 and width 19, which covers
    // 100-115 and 103-118.
    const auto w = static_cast<int16_t>(m_width + std::abs(m_posX - m_prevX));
    const auto h = static_cast<int16_t>(m_height + std::abs(m_posY - m_prevY));
    gfx::copyRect(left, top, m_screen, left, top, m_work, w, h);

    m_prevX = m_posX;
    m_prevY = m_posY;
}

void MovingSprite::restoreBackground(gfx::Surface target) const
{
    gfx::copyBufferToRect(m_background.get(), m_posX, m_posY, m_width, m_height, target);
}

}  // namespace bp::sprite
