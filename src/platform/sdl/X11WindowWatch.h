#pragma once

#include <X11/Xlib.h>

namespace bp::platform {

// Xlib's own answer to an error is to end the process. When the window is
// destroyed from outside (a tool, a window manager that crashes), every
// request SDL still makes about it is such an error: those are caught here
// and count as the window being lost, so that the machine can make a new
// one. Errors about anything else go on to the handler that was there
// before. One window is watched at a time, on the main thread.
class X11WindowWatch {
public:
    // Watch `window` from now on (installing the handler the first time);
    // the one watched before counts as gone, and errors about it are ignored.
    static void watch(Window window);
    // The server said that `window` was destroyed (its DestroyNotify).
    static void destroyed(Window window);
    // Whether the watched window was lost since the last call.
    static bool takeLoss();
};

}  // namespace bp::platform
