#pragma once

#include <cstdint>
#include <memory>

#include "anim/StartupSupport.h"
#include "gfx/Font.h"
#include "gfx/Surface.h"

namespace bp::anim {

// The title screen from VORLUNE.DAT, one pass of its loop at a time: a frame
// of 36 nested outlines whose colours cycle, the lettering, the version and
// credit lines, a figure walking in from the left and a progress ring filling
// up, then "Press a key". Each pass waits for two retraces.
class TitleScreen {
public:
    static constexpr int16_t kWalkerStop = 95;   // moves of 2 pixels from x = 0
    static constexpr int16_t kProgressFirst = 4; // first frame the ring steps to
    static constexpr int16_t kProgressEnd = 10;
    static constexpr int16_t kProgressEvery = 30; // passes

    TitleScreen(gfx::Surface screen, gfx::Surface backBuffer, const gfx::Font& font, int16_t messageColour);
    ~TitleScreen();
    TitleScreen(const TitleScreen&) = delete;
    TitleScreen& operator=(const TitleScreen&) = delete;

    // Checks and loads the file and puts the screen up: Ok when the passes
    // may start; CannotOpen or NoMemory after telling the user. A file that
    // fails the check gives Ok with `skip` set, the user having been told:
    // the start-up goes on without the title (Closed when the user closed
    // the program at that message). With Intro::CheckOnly it stops once the
    // file is read, with `skip` set and the screen untouched.
    StartupResult prepare(bool& skip, Intro intro = Intro::Play);
    // One pass; true when a key or a click asked to end the title, or a
    // request to close the program came (closed() says which).
    bool pass();
    bool closed() const { return m_closed; }
    // Takes the figures away and fades to black.
    void finish();

    int16_t walkerX() const { return m_walker->sprite.posX(); }
    int16_t walkerFrame() const { return m_f; }
    int16_t nextProgressFrame() const { return m_p; }

private:
    gfx::Surface m_screen;
    gfx::Surface m_back;
    const gfx::Font& m_font;
    int16_t m_messageColour;

    std::unique_ptr<Figure> m_walker {};
    std::unique_ptr<Figure> m_progress {};
    int16_t m_g { 0 };   // walker moves so far (saturates)
    int16_t m_f { 0 };   // walker frame
    int16_t m_h { 1 };   // walker frame direction
    int16_t m_p { kProgressFirst };
    int16_t m_c { 50 };  // passes since the ring last stepped (saturates)
    bool m_closed { false };  // a pass found a request to close the program
};

}  // namespace bp::anim
