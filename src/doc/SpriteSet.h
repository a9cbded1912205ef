#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace bp::doc {

// The sprites of the document: `count` frames of width x height palette
// indexes, each frame a packed block of its own (row after row, no gaps).
// Blocks never move while the set exists, so callers may keep a pointer to one.
class SpriteSet {
public:
    // Allocates the frames, cleared to 0; throws std::bad_alloc when memory
    // runs out.
    SpriteSet(int16_t count, int16_t width, int16_t height);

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
    // Bytes of one frame block.
    std::size_t frameBytes() const;

    // Frame i's block; callers pass 0 <= i < frameCount().
    uint8_t* frame(int16_t i) { return m_frames[static_cast<std::size_t>(i)].get(); }
    const uint8_t* frame(int16_t i) const { return m_frames[static_cast<std::size_t>(i)].get(); }

    // Copy the width x height rectangle at (x, y) of the 320x200 picture
    // `source` into frame i.
    void grabFrame(const uint8_t* source, int16_t i, int16_t x, int16_t y);
    // Copy frame i into the rectangle at (x, y) of the 320x200 picture `target`.
    void putFrame(int16_t i, int16_t x, int16_t y, uint8_t* target) const;
    // Copy frame `source` over frame `destination`; out-of-range indexes do nothing.
    void copyFrame(int16_t destination, int16_t source);

private:
    int16_t m_count { 0 };
    std::vector<std::unique_ptr<uint8_t[]>> m_frames {};
    int16_t m_width { 0 };
    int16_t m_height { 0 };
};

}  // namespace bp::doc
