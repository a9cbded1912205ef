#include "anim/StartupSupport.h"

#include "input/Input.h"
#include "input/Keyboard.h"
#include "ui/MessageBox.h"

namespace bp::anim {

bool startupKeyPressed()
{
    // A request to close ends the start-up at once, without a further poll.
    input::Input& devices = input::devices();
    if (devices.closePending())
        return true;
    const input::Event event = devices.pollInput();
    if (event.isClose()) {
        devices.setClosePending();
        return true;
    }
    return event.isKey() || (event.isMouse() && (event.leftPressed() || event.rightPressed()));
}

bool closeRequested() { return input::devices().closePending(); }

void tellUser(std::string_view text, gfx::Surface screen, const gfx::Font& font, int16_t messageColour)
{
    (void)ui::messageBox(text, ui::Button::OK, screen, &font, messageColour);
}

void dropWaitingKeys()
{
    // Only what is in the buffer already: the waits of the fade have taken in
    // every key pressed meanwhile, and nothing typed later is lost.
    while (input::readKey() != 0) {
    }
}

}  // namespace bp::anim
