/*
 * Records a mode change and resets only the state that mode displays, so the other mode's contents
 * survive it.
 */
#include "platform/VideoState.h"

namespace bp::platform {

void VideoState::setMode(uint8_t mode)
{
    m_mode = mode;
    if (mode == Machine::kGraphicsMode) {
        m_screen.fill(0);
        m_colours.loadStandardColours();
    } else if (mode == Machine::kTextMode) {
        m_console.setColours(7, 0);
        m_console.clear();
    }
}

}  // namespace bp::platform
