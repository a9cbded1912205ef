#include "platform/window/SignalRequests.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace bp::platform {

namespace {

// The handler touches only this lock-free counter and the wake pipe, and
// otherwise calls only functions that are safe in a signal handler (write,
// sigaction, raise).
std::atomic<int> g_requests { 0 };
static_assert(std::atomic<int>::is_always_lock_free);
// A pipe the handler writes a byte into, so that a wait on it ends at once.
int g_wakeRead = -1;
int g_wakeWrite = -1;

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
    if (g_wakeWrite >= 0) {
        int saved = errno;
        [[maybe_unused]] ssize_t written = ::write(g_wakeWrite, "!", 1);
        errno = saved;
    }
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
    if (g_wakeRead < 0) {
        int ends[2] = { -1, -1 };
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
            g_wakeRead = ends[0];
            g_wakeWrite = ends[1];
        }
    }
    setHandler(SIGINT, onSignal);
    setHandler(SIGTERM, onSignal);
    // The terminal the program was started from has gone.
    setHandler(SIGHUP, onSignal);
    setHandler(SIGPIPE, SIG_IGN);
}

int SignalRequests::take()
{
    char drained[64];
    while (g_wakeRead >= 0 && ::read(g_wakeRead, drained, sizeof drained) > 0) {
    }
    return g_requests.exchange(0);
}

int SignalRequests::wakeDescriptor() { return g_wakeRead; }

}  // namespace bp::platform
