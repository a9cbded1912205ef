/*
 * Runs a sprite animation as a loop of draw, wait and take one event. A run begins with start,
 * which picks the list and centres the sprite; play then steps once and hands the loop to the
 * modal runner, whose handler passes keys to handleKey and steps again. Keys never draw a frame
 * themselves: they change the delay, direction and step sizes, which the next showFrame and pause
 * read. The list in use is always the one numbered by m_direction.
 */
#include "anim/AnimationPlayer.h"

#include <algorithm>

#include "doc/SpriteSet.h"
#include "input/Event.h"
#include "platform/KeyCodes.h"
#include "platform/Machine.h"
#include "ui/Modal.h"

namespace bp::anim {

// Whole codes are tried first, so the keypad, arrow and control keys are settled before the
// character is looked at. Case matters for the step keys: 'X' raises the step and 'x' lowers it.
PlayerKey playerKey(uint16_t code)
{
    switch (code) {
    case platform::key::Esc: return PlayerKey::Quit;
    case platform::key::KeypadMinus: return PlayerKey::Slower;
    case platform::key::KeypadPlus: return PlayerKey::Faster;
    case platform::key::CtrlS: return PlayerKey::ResetSpeed;
    case platform::key::Left: return PlayerKey::Left;
    case platform::key::Right: return PlayerKey::Right;
    case platform::key::Up: return PlayerKey::Up;
    case platform::key::Down: return PlayerKey::Down;
    case platform::key::Space: return PlayerKey::Stop;
    default: break;
    }
    // By character: the same keys sit elsewhere on other layouts.
    switch (static_cast<char>(platform::keyCharacter(code))) {
    case '-':
    case '_': return PlayerKey::Slower;
    case '+':
    case '=': return PlayerKey::Faster;
    case 'X': return PlayerKey::XStepUp;
    case 'x': return PlayerKey::XStepDown;
    case 'Y': return PlayerKey::YStepUp;
    case 'y': return PlayerKey::YStepDown;
    default: return PlayerKey::None;
    }
}

AnimationPlayer::AnimationPlayer(const doc::SpriteSet& sprites, const doc::SequenceSet& sequences,
                                 gfx::Surface screen, gfx::Surface work)
    : m_sprite(sprites, screen, work), m_sequences(&sequences), m_surface(screen)
{
}

AnimationPlayer::End AnimationPlayer::quickAnimate()
{
    start(Mode::Quick);
    return play();
}

AnimationPlayer::End AnimationPlayer::fullAnimate()
{
    start(Mode::Full);
    return play();
}

AnimationPlayer::End AnimationPlayer::play()
{
    // A frame, then one poll; the mouse is ignored.
    step();
    // Every event leads to a step, key or not, so the animation keeps running while no key is
    // pressed. Only a key that handleKey refuses ends the loop from here.
    const ui::EventResult result = ui::runModal([this](const input::Event& event) {
        if (event.isKey() && !handleKey(event.keyCode()))
            return ui::EventResult::ended();
        step();
        return ui::EventResult::handled();
    });
    return result.closed() ? End::Closed : End::Quit;
}

void AnimationPlayer::start(Mode mode)
{
    m_mode = mode;
    m_xStep = kStartStep;
    m_yStep = kStartStep;
    m_frame = 0;
    m_direction = 0;
    // If all lists are empty the direction stays 0, and nothing is drawn.
    if (mode == Mode::Full) {
        // The highest-numbered list with frames: the stop list when there is one.
        for (int16_t d = static_cast<int16_t>(m_sequences->sequenceCount() - 1); d >= 0; --d) {
            if (m_sequences->sequenceLength(d) != 0) {
                m_direction = d;
                break;
            }
        }
    }
    int16_t width = 0;
    int16_t height = 0;
    m_sprite.sprites().frameSize(width, height);
    // Centres the sprite: one of 16 by 16 starts at x (319 - 16) / 2 = 151 and y (199 - 16) / 2 =
    // 91.
    const auto x = static_cast<int16_t>((319 - width) / 2);
    const auto y = static_cast<int16_t>((199 - height) / 2);
    m_sprite.setPosition(x, y);
    // The count is tested first because currentList needs a list to exist, and front needs that
    // list to hold a frame. m_frame stays 0, so the first step shows this same frame again.
    if (m_sequences->sequenceCount() > 0 && !currentList().empty())
        m_sprite.drawMasked(currentList().front(), x, y, m_surface);
}

void AnimationPlayer::step()
{
    showFrame();
    pause();
}

bool AnimationPlayer::handleKey(uint16_t keyCode)
{
    const PlayerKey key = playerKey(keyCode);
    switch (key) {
    case PlayerKey::Quit: m_sprite.restoreBackground(m_surface); return false;
    // The delay is unsigned: slowing stops at the largest delay, and the next line goes to 0 from
    // 19520 or less, where a plain subtraction could wrap to a huge wait.
    case PlayerKey::Slower: m_delay = std::min(m_delay + kDelayStep, kLargestDelay); return true;
    case PlayerKey::Faster: m_delay = m_delay > kDelayStep ? m_delay - kDelayStep : 0; return true;
    case PlayerKey::ResetSpeed: m_delay = kStartDelay; return true;
    default: break;
    }
    // In quick mode the steering keys are accepted but change nothing.
    if (m_mode != Mode::Full)
        return true;
    switch (key) {
    case PlayerKey::Left: setDirection(doc::SequenceSet::Left); break;
    case PlayerKey::Right: setDirection(doc::SequenceSet::Right); break;
    case PlayerKey::Up: setDirection(doc::SequenceSet::Up); break;
    case PlayerKey::Down: setDirection(doc::SequenceSet::Down); break;
    case PlayerKey::Stop: setDirection(doc::SequenceSet::Stop); break;
    case PlayerKey::XStepUp: m_xStep = std::min<int16_t>(static_cast<int16_t>(m_xStep + 1), kLargestXStep); break;
    // Held at 0, since a negative step would turn the movement round against its direction.
    case PlayerKey::XStepDown: m_xStep = std::max<int16_t>(static_cast<int16_t>(m_xStep - 1), 0); break;
    case PlayerKey::YStepUp: m_yStep = std::min<int16_t>(static_cast<int16_t>(m_yStep + 1), kLargestYStep); break;
    case PlayerKey::YStepDown: m_yStep = std::max<int16_t>(static_cast<int16_t>(m_yStep - 1), 0); break;
    default: return true;
    }
    // Needed after a step change as well as a turn: moving left at 5, 'X' makes m_stepX go from -5
    // to -6 at once.
    applySteps();
    return true;
}

void AnimationPlayer::setDirection(int16_t direction)
{
    // A direction without a list is ignored, which keeps m_direction valid for currentList.
    if (direction < m_sequences->sequenceCount())
        m_direction = direction;
}

void AnimationPlayer::applySteps()
{
    switch (m_direction) {
    case doc::SequenceSet::Left: m_stepX = static_cast<int16_t>(-m_xStep); m_stepY = 0; break;
    case doc::SequenceSet::Right: m_stepX = m_xStep; m_stepY = 0; break;
    case doc::SequenceSet::Up: m_stepX = 0; m_stepY = static_cast<int16_t>(-m_yStep); break;
    case doc::SequenceSet::Down: m_stepX = 0; m_stepY = m_yStep; break;
    // Stopping clears only the steps in use; m_xStep and m_yStep keep their sizes for the next
    // turn.
    default: m_stepX = 0; m_stepY = 0; break;
    }
}

void AnimationPlayer::showFrame()
{
    if (m_sequences->sequenceCount() == 0)
        return;
    const std::vector<int16_t>& list = currentList();
    if (list.empty())
        return;
    // The counter goes on across a change of list, from the start of a shorter one.
    if (static_cast<std::size_t>(m_frame) >= list.size())
        m_frame = 0;
    m_sprite.moveMasked(m_stepX, m_stepY, list[static_cast<std::size_t>(m_frame)]);
    ++m_frame;
}

void AnimationPlayer::pause() const
{
    // Without a delay the next frame waits only for the display's next
    // picture: frames drawn more often would never be seen, and a display
    // that shows pictures where the program waits needs the wait to show one.
    if (m_delay != 0)
        platform::machine().wait(m_delay);
    else
        platform::machine().waitRetrace();
}

}  // namespace bp::anim
