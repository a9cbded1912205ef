#pragma once

#include <cstdint>
#include <string_view>

#include "doc/SpriteSet.h"
#include "gfx/Font.h"
#include "gfx/Surface.h"
#include "sprite/MovingSprite.h"

namespace bp::anim {

// What the two start-up animations share: the steady step delay of the
// moving figures and the delay of their fades (microseconds).
constexpr uint32_t kStepDelay = 976;
constexpr uint32_t kFadeDelay = 29280;

// A figure of a start-up animation: frames cut from its data sheet, and the
// sprite that shows them moving over the screen (drawn on the back buffer).
// Throws std::bad_alloc.
struct Figure {
    Figure(int16_t count, int16_t width, int16_t height, gfx::Surface screen, gfx::Surface back)
        : frames(count, width, height), sprite(frames, screen, back)
    {
    }
    Figure(const Figure&) = delete;
    Figure& operator=(const Figure&) = delete;

    doc::SpriteSet frames;
    sprite::MovingSprite sprite;
};

// What a start-up animation reports: it ran (or the start-up may go on
// without it), or why it could not, the user having been told.
enum class [[nodiscard]] StartupResult : int16_t {
    Ok = 0,
    Corrupt = -1,
    CannotOpen = -2,
    NoMemory = -8,
    // The user asked to close the program (its window, a signal) while it
    // played: the program ends at once, as Exit would; there is nothing to
    // save.
    Closed = 1,
};

// Whether a start-up animation plays, or only checks and reads its data file
// (every failure told as when it plays) and shows nothing.
enum class Intro { Play, CheckOnly };

// What one look at the mouse and keyboard found in the start-up: nothing, a
// key or a press of the left or right button (skip ahead), or a request to
// close the program (the start-up ends with StartupResult::Closed).
enum class StartupInput : uint8_t { Nothing, Skip, Close };
StartupInput pollStartup();

// The one-line message box with OK, on the given surface; true when a
// request to close the program ended it.
bool tellUser(std::string_view text, gfx::Surface screen, const gfx::Font& font, int16_t messageColour);

// Drops every key waiting in the keyboard buffer.
void dropWaitingKeys();

}  // namespace bp::anim
