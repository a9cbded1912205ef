#pragma once

namespace bp::platform {

// Interrupt, termination and hang-up signals ask the program to close, so
// that it can offer to save. The handler only counts; the machine's next poll
// takes the requests. A third signal that nobody has taken ends the process
// the default way, for a program that no longer polls. A broken pipe is
// ignored: a write to a standard output nobody reads just fails. A backend
// on a system without these signals (the browser) does not install them and
// takes its close requests from its own events.
class SignalRequests {
public:
    static void install();
    // Requests since the last call.
    static int take();
    // Readable once a signal has come since the last take(); -1 if none could
    // be made. For waits that must end when a request comes.
    static int wakeDescriptor();
};

}  // namespace bp::platform
