#pragma once

#include <cstdint>
#include <memory>

#include "gfx/Surface.h"

namespace bp::doc {
class SpriteSet;
}

namespace bp::sprite {

// One sprite of a set moved over a picture: frames drawn masked (colour 0
// transparent) with a one-frame save-under. The frames are drawn on the work
// surface, which holds a copy of the screen, and the screen gets the changed
// rectangle; the set and the surfaces are not owned.
class MovingSprite {
public:
    // Allocates the background block; throws std::bad_alloc.
    MovingSprite(const doc::SpriteSet& sprites, gfx::Surface screen, gfx::Surface work);

    MovingSprite(const MovingSprite&) = delete;
    MovingSprite& operator=(const MovingSprite&) = delete;

    const doc::SpriteSet& sprites() const { return *m_sprites; }

    // Masked draw (colour 0 leaves the target alone) with save-under; (x, y)
    // becomes both the current and the previous position.
    void drawMasked(int16_t i, int16_t x, int16_t y, gfx::Surface target);
    void setPosition(int16_t x, int16_t y);
    // Move the masked frame by (dx, dy) on the work surface, kept flush inside
    // the surface, and refresh the screen with one copy of the rectangle that
    // covers the old and the new place.
    void moveMasked(int16_t dx, int16_t dy, int16_t i);
    // Put the saved background back at the current position.
    void restoreBackground(gfx::Surface target) const;

    int16_t posX() const { return m_posX; }
    int16_t posY() const { return m_posY; }
    int16_t prevX() const { return m_prevX; }
    int16_t prevY() const { return m_prevY; }
    const uint8_t* background() const { return m_background.get(); }

private:
    const doc::SpriteSet* m_sprites { nullptr };
    int16_t m_width { 0 };
    int16_t m_height { 0 };
    int16_t m_posX { 0 };
    int16_t m_posY { 0 };
    int16_t m_prevX { 0 };
    int16_t m_prevY { 0 };
    std::unique_ptr<uint8_t[]> m_background {};
    gfx::Surface m_screen { nullptr };
    gfx::Surface m_work { nullptr };
};

}  // namespace bp::sprite
