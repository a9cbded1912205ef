#include "anim/StartupSupport.h"

#include "input/Events.h"
#include "input/Keyboard.h"
#include "ui/MessageBox.h"

namespace bp::anim {

bool startupKeyPressed()
{
    uint16_t kind = input::kNoEvent;
    uint16_t state = 0;
    input::pollInput(input::deviceMask, kind, state);
    if (state == 0)
        return false;
    return kind == input::kKeyEvent ||
           (kind == input::kMouseEvent &&
            (state & (input::mouse_bits::LeftPressed | input::mouse_bits::RightPressed)) != 0);
}

void tellUser(std::string_view text, gfx::Surface screen, const gfx::Font& font, int16_t messageColour)
{
    constexpr int16_t kOk = 2;
    ui::messageBox(text, kOk, screen, &font, messageColour);
}

void dropWaitingKeys()
{
    // Only what is in the buffer already: the waits of the fade have taken in
    // every key pressed meanwhile, and nothing typed later is lost.
    while (input::readKey() != 0) {
    }
}

}  // namespace bp::anim
