#pragma once

#include <cstdint>

#include "doc/SequenceSet.h"
#include "gfx/Surface.h"
#include "sprite/MovingSprite.h"

namespace bp::doc {
class SpriteSet;
}

namespace bp::anim {

// What a key means to a player. Printable keys are known by their character,
// so they work whatever the keyboard layout; the others by their whole code.
enum class PlayerKey : uint8_t {
    None,
    Quit,        // Esc
    Slower,      // - _ keypad -
    Faster,      // + = keypad +
    ResetSpeed,  // Ctrl+S
    Left,        // arrows and Space: directions 0 to 4
    Right,
    Up,
    Down,
    Stop,
    XStepUp,    // X
    XStepDown,  // x
    YStepUp,    // Y
    YStepDown,  // y
};
PlayerKey playerKey(uint16_t code);

// Plays the sprites of a set as an animation on the screen: in place (one
// list), or steered about with the arrow keys (five lists: left, right, up,
// down, stop). Each frame is drawn, then the player waits `delay` (or, at 0,
// for the display's next picture) and takes one key. The frames are drawn on
// the work surface, which must hold a copy of the screen, and the screen
// shows what changed; the lists, the set and the surfaces are not owned.
class AnimationPlayer {
public:
    static constexpr uint32_t kStartDelay = doc::kStartFrameDelay;
    static constexpr uint32_t kDelayStep = 19520;
    static constexpr uint32_t kLargestDelay = 4999072;
    // Largest steps steered with X and Y: a step past the screen only takes
    // the sprite to the edge, and larger ones would wrap the position.
    static constexpr int16_t kLargestXStep = 320;
    static constexpr int16_t kLargestYStep = 200;
    static constexpr int16_t kStartStep = 5;

    enum class Mode : uint8_t { Quick, Full };
    // How a run ended: Esc, or a request to close the program (taken as Esc).
    enum class End : uint8_t { Quit, Closed };

    AnimationPlayer(const doc::SpriteSet& sprites, const doc::SequenceSet& sequences, gfx::Surface screen,
                    gfx::Surface work);

    // Play list 0 in place until Esc.
    End quickAnimate();
    // Play the five lists under the arrow keys until Esc.
    End fullAnimate();

    // One run in pieces, as the two loops drive it: `start` draws the first
    // frame; then `step` draws the next and waits, and after each poll
    // `handleKey` acts on the key found, until it ends the run.
    void start(Mode mode);
    void step();

    // Act on one key; false when it ends the run (the sprite is then erased).
    bool handleKey(uint16_t keyCode);

    uint32_t delay() const { return m_delay; }
    // The wait after each frame, in microseconds, up to kLargestDelay (a
    // named animation's own speed); + and - step from it, Ctrl+S still
    // resets to kStartDelay.
    void setDelay(uint32_t delay) { m_delay = delay < kLargestDelay ? delay : kLargestDelay; }
    int16_t stepX() const { return m_stepX; }
    int16_t stepY() const { return m_stepY; }
    int16_t xStep() const { return m_xStep; }
    int16_t yStep() const { return m_yStep; }
    int16_t direction() const { return m_direction; }
    // The sprite as it moves: its position and save-under.
    const sprite::MovingSprite& sprite() const { return m_sprite; }

private:
    const std::vector<int16_t>& currentList() const { return m_sequences->sequence(m_direction); }
    void setDirection(int16_t direction);
    // The steps in use follow xStep and yStep along the axis of movement.
    void applySteps();
    void showFrame();
    void pause() const;
    // Steps and polls until Esc.
    End play();

    sprite::MovingSprite m_sprite;
    int16_t m_stepX { 0 };
    int16_t m_stepY { 0 };
    uint32_t m_delay { kStartDelay };
    const doc::SequenceSet* m_sequences { nullptr };
    gfx::Surface m_surface { nullptr };

    Mode m_mode { Mode::Quick };
    int16_t m_xStep { kStartStep };
    int16_t m_yStep { kStartStep };
    int16_t m_direction { 0 };
    int16_t m_frame { 0 };
};

}  // namespace bp::anim
