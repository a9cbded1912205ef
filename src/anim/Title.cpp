#include "anim/Title.h"

#include "anim/StartupSupport.h"
#include "anim/TitleScreen.h"

namespace bp::anim {

int16_t playTitle(gfx::Surface screen, gfx::Surface backBuffer, const gfx::Font& font, int16_t messageColour)
{
    TitleScreen title(screen, backBuffer, font, messageColour);
    const int16_t prepared = title.prepare();
    if (prepared == TitleScreen::kSkipTitle)
        return startup_result::Ok;
    if (prepared != startup_result::Ok)
        return prepared;
    while (!title.pass()) {
    }
    title.finish();
    dropWaitingKeys();
    return startup_result::Ok;
}

}  // namespace bp::anim
