#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/Surface.h"

namespace bp::sprite {

// The sprites of the document: `count` frames of width x height palette
// indexes, each frame a packed block of its own (row after row, no gaps).
// Blocks never move while the set exists, so callers may keep a pointer to one.
// Besides storage the set draws frames opaquely and masked (colour 0
// transparent) with a one-frame save-under, for moving a sprite over a picture.
class SpriteSet {
public:
    // Allocates the frames (cleared to 0) and the background block; throws
    // std::bad_alloc when memory runs out.
    SpriteSet(int16_t count, int16_t width, int16_t height, gfx::Surface screen, gfx::Surface work);

    SpriteSet(const SpriteSet&) = delete;
    SpriteSet& operator=(const SpriteSet&) = delete;

    int16_t frameCount() const { return m_count; }
    void frameSize(int16_t& width, int16_t& height) const
    {
        width = m_width;
        height = m_height;
    }
    int16_t width() const { return m_width; }
    int16_t height() const { return m_height; }

    // Frame i's block; callers pass 0 <= i < frameCount().
    uint8_t* frame(int16_t i) { return m_frames[static_cast<std::size_t>(i)].get(); }
    const uint8_t* frame(int16_t i) const { return m_frames[static_cast<std::size_t>(i)].get(); }

    // Copy the width x height rectangle at (x, y) of `source` into frame i.
    void grabFrame(const uint8_t* source, int16_t i, int16_t x, int16_t y);
    // Opaque draw of frame i at (x, y); saves what it covers and makes (x, y)
    // the current position.
    void draw(int16_t i, int16_t x, int16_t y, gfx::Surface target);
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
    // Copy frame `source` over frame `destination`; out-of-range indexes do nothing.
    void copyFrame(int16_t destination, int16_t source);
    void setWorkSurface(gfx::Surface work) { m_work = work; }

    int16_t posX() const { return m_posX; }
    int16_t posY() const { return m_posY; }
    int16_t prevX() const { return m_prevX; }
    int16_t prevY() const { return m_prevY; }
    const uint8_t* background() const { return m_background.get(); }

private:
    int16_t m_count { 0 };
    std::vector<std::unique_ptr<uint8_t[]>> m_frames {};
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
