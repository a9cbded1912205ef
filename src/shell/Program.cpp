#include "shell/Program.h"

#include "anim/Opening.h"
#include "anim/Title.h"
#include "gfx/Font.h"
#include "gfx/Primitives.h"
#include "input/Input.h"
#include "input/Mouse.h"
#include "shell/ClosingScreen.h"
#include "shell/EditorState.h"
#include "shell/MainScreen.h"
#include "ui/Colours.h"
#include "ui/Modal.h"

namespace bp::shell {

namespace {

constexpr const char* kNoMouse = "This program requires a mouse - mouse driver not loaded.\n";

// Poll until a key is pressed or a mouse button goes down.
void waitForKeyOrClick()
{
    ui::runModal([](const input::Event& event) {
        const bool pressed = event.isMouse() && (event.leftPressed() || event.rightPressed());
        return event.isKey() || pressed ? ui::EventResult::ended() : ui::EventResult::ignored();
    });
}

}  // namespace

int runProgram(platform::Machine& machine, const StartOptions& start, EditorState* kept)
{
    platform::MachineScope scope(machine);
    input::Input devices;
    if (kept != nullptr)
        return bitpaintMain(start, *kept);
    // Destroyed before the devices and the machine go, as its widgets need.
    EditorState state;
    return bitpaintMain(start, state);
}

bool startUp(EditorState& state)
{
    state.backBufferStorage.assign(gfx::kSurfaceBytes, 0);
    state.backBuffer = state.backBufferStorage.data();

    if (!input::mouse().isPresent()) {
        platform::machine().writeStandardOutput(kNoMouse);
        return false;
    }

    state.screen = gfx::screenSurface();
    gfx::clearSurface(state.screen);
    state.savedVideoMode = static_cast<int16_t>(static_cast<int8_t>(platform::machine().videoMode()));
    gfx::setVideoMode(platform::Machine::kGraphicsMode);
    gfx::initFont(state.font);
    return true;
}

namespace {

// The closing screen, the wait for a key and the video mode put back: the
// way out after Exit, and after a request to close the program.
int closeDown(const EditorState& state, bool answeredClose)
{
    showClosingScreen();
    if (state.savedVideoMode != platform::Machine::kTextMode) {
        // A program asked to close (its window, a signal) does not wait for
        // a key once the user has answered "Save File?" for the request, or
        // at all when the request came before the editor.
        if (!answeredClose)
            waitForKeyOrClick();
        gfx::setVideoMode(static_cast<uint16_t>(state.savedVideoMode));
    }
    return 0;
}

}  // namespace

int bitpaintMain(const StartOptions& start, EditorState& state)
{
    const anim::Intro intro = start.skipIntro ? anim::Intro::CheckOnly : anim::Intro::Play;
    if (!startUp(state))
        return 1;

    // The start-up animations; either one that cannot run has told the user
    // why, and the program stops. Closed during either, it ends as Exit
    // would: nothing has been made that could be saved.
    const anim::StartupResult opening =
        anim::playOpening(state.screen, state.backBuffer, state.font, ui::kMessageColour, intro);
    if (opening == anim::StartupResult::Closed)
        return closeDown(state, true);
    if (opening != anim::StartupResult::Ok) {
        gfx::setVideoMode(static_cast<uint16_t>(state.savedVideoMode));
        return 1;
    }
    gfx::copySurface(state.backBuffer, state.screen);
    const anim::StartupResult title = anim::playTitle(state.screen, state.backBuffer, state.font, ui::kMessageColour, intro);
    if (title == anim::StartupResult::Closed)
        return closeDown(state, true);
    if (title != anim::StartupResult::Ok) {
        gfx::setVideoMode(static_cast<uint16_t>(state.savedVideoMode));
        return 1;
    }
    gfx::clearSurface(state.screen);
    gfx::copySurface(state.backBuffer, state.screen);

    if (!buildMainScreen(state)) {
        gfx::setVideoMode(static_cast<uint16_t>(state.savedVideoMode));
        return 1;
    }
    return closeDown(state, editUntilExit(state, start) == EditorEnd::Closed);
}

}  // namespace bp::shell
