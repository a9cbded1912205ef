#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/Font.h"
#include "gfx/Surface.h"

namespace bp::anim {

// What the two start-up animations share: the steady step delay of the
// moving figures and the delay of their fades (microseconds).
constexpr uint32_t kStepDelay = 976;
constexpr uint32_t kFadeDelay = 29280;

// What a start-up animation reports: it ran (or the start-up may go on
// without it), or why it could not, the user having been told.
enum class [[nodiscard]] StartupResult : int16_t {
    Ok = 0,
    Corrupt = -1,
    CannotOpen = -2,
    NoMemory = -8,
};

// Polls mouse and keyboard once: true for a key, or a press of the left or
// right button, or when a request to close the program has come (which is
// left pending for the editor).
bool startupKeyPressed();

// The one-line message box with OK, on the given surface.
void tellUser(std::string_view text, gfx::Surface screen, const gfx::Font& font, int16_t messageColour);

// Drops every key waiting in the keyboard buffer.
void dropWaitingKeys();

}  // namespace bp::anim
