#include "platform/sdl/SignalRequests.h"

#include <atomic>
#include <csignal>
#include <signal.h>

namespace bp::platform {

namespace {

std::atomic<int> g_requests { 0 };
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kRequestsBeforeGivingUp = 3;

extern "C" void onSignal(int signal)
{
    if (g_requests.fetch_add(1) + 1 >= kRequestsBeforeGivingUp) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

}  // namespace

void SignalRequests::install()
{
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int SignalRequests::take() { return g_requests.exchange(0); }

}  // namespace bp::platform
