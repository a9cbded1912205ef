/*
 * Tells the loss of the one watched X window from other X errors: the error handler or a reported
 * destruction raises a flag, which takeLoss reads and clears.
 */
#include "platform/sdl/X11WindowWatch.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace bp::platform {

namespace {

XErrorHandler g_previous = nullptr;
bool g_installed = false;
std::atomic<Window> g_watched { 0 };
std::atomic<bool> g_lost { false };
// Windows lost before: SDL's clean-up of them fails too, harmlessly.
std::vector<Window> g_gone {};

int onError(Display* display, XErrorEvent* error)
{
    const Window about = error->resourceid;
    // Any error naming the watched window counts as its loss, whatever the error code.
    if (about != 0 && about == g_watched.load()) {
        g_lost = true;
        return 0;
    }
    if (std::find(g_gone.begin(), g_gone.end(), about) != g_gone.end())
        return 0;
    return g_previous != nullptr ? g_previous(display, error) : 0;
}

}  // namespace

void X11WindowWatch::watch(Window window)
{
    // Installed once: a second call would get onError back as the previous handler, which would
    // then call itself without end.
    if (!g_installed) {
        g_previous = XSetErrorHandler(onError);
        g_installed = true;
    }
    const Window before = g_watched.exchange(window);
    if (before != 0 && before != window)
        g_gone.push_back(before);
    // Cleared after the exchange, so a loss of the former window is not taken for one of the new.
    g_lost = false;
}

void X11WindowWatch::destroyed(Window window)
{
    if (window != 0 && window == g_watched.load())
        g_lost = true;
}

bool X11WindowWatch::takeLoss() { return g_lost.exchange(false); }

}  // namespace bp::platform
