// The players' timing in the real window: the interval between frames at the
// start speed against the nominal 99,552 microseconds, the interval at delay 0
// (the window presents at most 70 pictures a second), and the processor time
// of a run at the largest delay against the program waiting in a modal loop
// for the same stretch (the editor's idle). Frames are timed in the program:
// each poll of the player's loop follows exactly one frame and its wait.
// Run under a display (bench/anim_timing.sh starts a virtual one).
// Usage: bench_anim_timing [START_SECONDS [LONGEST_SECONDS]]

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "anim/AnimationPlayer.h"
#include "doc/SequenceParsing.h"
#include "doc/SpriteSet.h"
#include "input/Input.h"
#include "input/Keyboard.h"
#include "platform/KeyCodes.h"
#include "platform/Machine.h"
#include "platform/UsKeyboard.h"
#include "platform/sdl/SdlMachine.h"
#include "support/ForwardingMachine.h"
#include "ui/Modal.h"

namespace {

using namespace bp;
using Clock = std::chrono::steady_clock;

// Hands everything to the window machine; notes the time of each poll and,
// once the run has lasted long enough, hands the program an Esc.
class TimedMachine final : public test::ForwardingMachineTo<platform::Machine> {
public:
    explicit TimedMachine(platform::Machine& inner) : ForwardingMachineTo(inner) {}

    void startRun(double seconds)
    {
        m_polls.clear();
        m_end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        m_escGiven = false;
    }
    const std::vector<Clock::time_point>& polls() const { return m_polls; }

    void pollDevices() override
    {
        m_polls.push_back(Clock::now());
        m_inner.pollDevices();
    }
    bool keyWaiting() override { return escDue() || m_inner.keyWaiting(); }
    uint16_t readKey() override
    {
        if (escDue()) {
            m_escGiven = true;
            return platform::key::Esc;
        }
        return m_inner.readKey();
    }

private:
    bool escDue() const { return !m_escGiven && Clock::now() >= m_end; }

    std::vector<Clock::time_point> m_polls {};
    Clock::time_point m_end {};
    bool m_escGiven { false };
};

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Intervals {
    double mean { 0 };
    double low { 0 };
    double high { 0 };
    std::size_t count { 0 };
};

// Frame intervals in microseconds from the poll times, the first left out
// (it also holds the start's drawing and the window's first pictures).
Intervals intervals(const std::vector<Clock::time_point>& polls)
{
    Intervals out;
    std::vector<double> gaps;
    for (std::size_t i = 2; i < polls.size(); ++i)
        gaps.push_back(std::chrono::duration<double, std::micro>(polls[i] - polls[i - 1]).count());
    if (gaps.empty())
        return out;
    double sum = 0;
    for (double g : gaps)
        sum += g;
    out.mean = sum / static_cast<double>(gaps.size());
    out.low = *std::min_element(gaps.begin(), gaps.end());
    out.high = *std::max_element(gaps.begin(), gaps.end());
    out.count = gaps.size();
    return out;
}

struct Run {
    Intervals frames {};
    double cpuShare { 0 };
};

Run play(TimedMachine& timed, const doc::SpriteSet& sprites, const doc::SequenceSet& set, uint8_t* work,
         double seconds, int slower, int faster)
{
    anim::AnimationPlayer player(sprites, set, timed.screenMemory(), work);
    for (int i = 0; i < slower; ++i)
        (void)player.handleKey(platform::usKeyCode('-'));
    for (int i = 0; i < faster; ++i)
        (void)player.handleKey(platform::usKeyCode('+'));
    timed.startRun(seconds);
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    player.quickAnimate();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    return { intervals(timed.polls()), (cpuSeconds() - cpu0) / wall };
}

// The program waiting in a modal loop that takes no event, as the editor
// waits for the user, for `seconds`. With nothing to do the window rests
// until input or a signal comes, so at the end of the stretch a thread of
// ours sends the signal a terminal's Ctrl+C would: it wakes the rest, and
// the loop ends as it ends for a request to close.
double idleShare(double seconds)
{
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    const auto end = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::thread waker([end] {
        std::this_thread::sleep_until(end);
        ::kill(::getpid(), SIGINT);
    });
    (void)ui::runModal([&](const input::Event&) {
        return Clock::now() >= end ? ui::EventResult::ended() : ui::EventResult::ignored();
    });
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    waker.join();
    return (cpuSeconds() - cpu0) / wall;
}

}  // namespace

int main(int argc, char** argv)
{
    const double startSeconds = argc > 1 ? std::atof(argv[1]) : 4.0;
    const double longestSeconds = argc > 2 ? std::atof(argv[2]) : 21.0;

    platform::SdlMachine window;
    TimedMachine timed(window);
    platform::MachineScope scope(timed);
    input::Input devices;
    if (!devices.mouse().isPresent()) {
        std::fprintf(stderr, "no window: run under a display\n");
        return 1;
    }
    timed.setVideoMode(platform::Machine::kGraphicsMode);
    for (int i = 0; i < 256; ++i)
        timed.setColour(i, static_cast<uint8_t>(i % 64), static_cast<uint8_t>((i * 3) % 64),
                        static_cast<uint8_t>((i * 5) % 64));
    uint8_t* screen = timed.screenMemory();
    for (int i = 0; i < platform::Machine::kScreenBytes; ++i)
        screen[i] = static_cast<uint8_t>(100 + (i % 320 + i / 320) % 50);
    std::vector<uint8_t> work(screen, screen + platform::Machine::kScreenBytes);
    doc::SpriteSet sprites(2, 24, 24);
    std::memset(sprites.frame(0), 4, 24 * 24);
    std::memset(sprites.frame(1), 2, 24 * 24);
    doc::SequenceSet set;
    if (doc::parseQuickAnimate("1-2", sprites, set) != files::ParseResult::Accepted)
        return 1;

    const Run start = play(timed, sprites, set, work.data(), startSeconds, 0, 0);
    const Run fastest = play(timed, sprites, set, work.data(), 2.0, 0, 6);
    const Run longest = play(timed, sprites, set, work.data(), longestSeconds, 251, 0);
    const double idle = idleShare(longestSeconds);

    const double nominal = anim::AnimationPlayer::kStartDelay;
    std::printf("%-44s %10s %10s %10s %6s\n", "frame interval (microseconds)", "mean", "lowest", "highest", "frames");
    std::printf("%-44s %10.0f %10.0f %10.0f %6zu\n", "start speed (nominal 99,552)", start.frames.mean,
                start.frames.low, start.frames.high, start.frames.count);
    std::printf("%-44s %10.0f %10.0f %10.0f %6zu\n", "delay 0", fastest.frames.mean, fastest.frames.low,
                fastest.frames.high, fastest.frames.count);
    std::printf("%-44s %10.0f %10.0f %10.0f %6zu\n", "largest delay (nominal 4,999,072)", longest.frames.mean,
                longest.frames.low, longest.frames.high, longest.frames.count);
    std::printf("\nratios\n");
    std::printf("%-44s %8.4f\n", "start-speed interval / 99,552", start.frames.mean / nominal);
    if (longest.frames.count > 0)
        std::printf("%-44s %8.4f\n", "largest-delay interval / 4,999,072",
                    longest.frames.mean / anim::AnimationPlayer::kLargestDelay);
    else
        std::printf("%-44s %8s  (an interval needs three frames: give LONGEST_SECONDS of 11 or more)\n",
                    "largest-delay interval / 4,999,072", "-");
    std::printf("%-44s %8.4f  (%.2f%% of one core)\n", "delay-0 pictures a second / 70",
                fastest.frames.mean > 0 ? 1e6 / fastest.frames.mean / 70.0 : 0.0, 100 * fastest.cpuShare);
    // Shares this small are a few scheduler ticks: the ratio says little.
    std::printf("%-44s %8.2f  (%.3f%% vs %.3f%% of one core)\n", "CPU at the largest delay / idle modal loop",
                idle > 0 ? longest.cpuShare / idle : 0.0, 100 * longest.cpuShare, 100 * idle);
    return 0;
}
