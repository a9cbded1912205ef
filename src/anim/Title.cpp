/*
 * Runs the title in the order TitleScreen needs: prepare, passes until one reports input, then
 * finish. A failed or skipped prepare returns at once, before a pass could use figures that may
 * not exist.
 */
#include "anim/Title.h"

#include "anim/StartupSupport.h"
#include "anim/TitleScreen.h"

namespace bp::anim {

StartupResult playTitle(gfx::Surface screen, gfx::Surface backBuffer, const gfx::Font& font, int16_t messageColour,
                        Intro intro)
{
    TitleScreen title(screen, backBuffer, font, messageColour);
    bool skip = false;
    const StartupResult prepared = title.prepare(skip, intro);
    if (prepared != StartupResult::Ok || skip)
        return prepared;
    while (!title.pass()) {
    }
    if (title.closed())
        return StartupResult::Closed;
    title.finish();
    dropWaitingKeys();
    return StartupResult::Ok;
}

}  // namespace bp::anim
