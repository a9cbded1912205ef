#include "platform/sdl/SignalRequests.h"

#include <signal.h>

#include <atomic>

namespace bp::platform {

namespace {

// The handler touches only this lock-free counter, and otherwise calls only
// functions that are safe in a signal handler (sigaction, raise).
std::atomic<int> g_requests { 0 };
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kRequestsBeforeGivingUp = 3;

void setHandler(int number, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
}

extern "C" void onSignal(int number)
{
    if (g_requests.fetch_add(1) + 1 >= kRequestsBeforeGivingUp) {
        // The signal is blocked while its handler runs: the raised one is
        // delivered, now with the default action, as soon as this returns.
        setHandler(number, SIG_DFL);
        ::raise(number);
    }
}

}  // namespace

void SignalRequests::install()
{
    setHandler(SIGINT, onSignal);
    setHandler(SIGTERM, onSignal);
}

int SignalRequests::take() { return g_requests.exchange(0); }

}  // namespace bp::platform
