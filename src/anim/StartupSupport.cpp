#include "anim/StartupSupport.h"

#include "input/Input.h"
#include "input/Keyboard.h"
#include "ui/MessageBox.h"

namespace bp::anim {

StartupInput pollStartup()
{
    const input::Event event = input::devices().pollInput();
    if (event.isClose())
        return StartupInput::Close;
    const bool pressed = event.isMouse() && (event.leftPressed() || event.rightPressed());
    return event.isKey() || pressed ? StartupInput::Skip : StartupInput::Nothing;
}

bool tellUser(std::string_view text, gfx::Surface screen, const gfx::Font& font, int16_t messageColour)
{
    return ui::messageBox(text, ui::Button::OK, screen, &font, messageColour) == ui::DialogResult::Closed;
}

void dropWaitingKeys()
{
    // Only what is in the buffer already: the waits of the fade have taken in
    // every key pressed meanwhile, and nothing typed later is lost.
    while (input::readKey() != 0) {
    }
}

}  // namespace bp::anim
