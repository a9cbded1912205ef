// The pace of the start-up animations in the real window, against the pace
// their waits ask for: the opening from its first picture to black (runs of
// 908 steps of 976 us, 200 waits of 19,520 us, the fade), the title's passes
// (two retraces each: 35 a second at 70 Hz) and its fade (one pass per
// retrace plus 29,280 us: three retraces a pass, 64 passes for a palette whose
// brightest component is 63). Each is printed as measured / nominal; 1.00 is
// the pace of the original display. Run by bench/startup_pace.sh under a
// virtual X display, in a folder holding the data files.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "anim/Opening.h"
#include "anim/TitleScreen.h"
#include "files/PcxImage.h"
#include "gfx/Font.h"
#include "gfx/Palette.h"
#include "gfx/Primitives.h"
#include "input/Input.h"
#include "platform/sdl/SdlMachine.h"
#include "support/ForwardingMachine.h"

namespace {

using namespace bp;

constexpr double kRetrace = 1e6 / 70.0;  // microseconds
constexpr int kTitlePasses = 350;

double seconds(uint64_t microseconds) { return static_cast<double>(microseconds) / 1e6; }

void report(const char* what, double measured, double nominal)
{
    std::printf("%-44s %8.3f s  nominal %8.3f s  ratio %5.2f\n", what, measured, nominal, measured / nominal);
}

// The window machine, noting when the program first polls for input: the
// opening polls first in its closing wait, right after the runs.
class PollClock final : public test::ForwardingMachineTo<platform::Machine> {
public:
    explicit PollClock(platform::Machine& inner) : ForwardingMachineTo(inner) {}
    uint64_t firstPoll { 0 };
    void reset() { firstPoll = 0; }

    void pollDevices() override
    {
        if (firstPoll == 0)
            firstPoll = m_inner.microsecondsNow();
        m_inner.pollDevices();
    }
};

}  // namespace

int main()
{
    platform::SdlMachine window;
    PollClock machine(window);
    platform::MachineScope scope(machine);
    input::Input devices;
    if (!devices.mouse().isPresent()) {
        std::fprintf(stderr, "startup_pace: no display\n");
        return 1;
    }
    machine.setVideoMode(platform::Machine::kGraphicsMode);
    gfx::Font font;
    gfx::initFont(font);
    std::vector<uint8_t> back(gfx::kSurfaceBytes);
    gfx::Surface screen = gfx::screenSurface();

    files::PcxImage opening;
    files::PcxImage title;
    if (opening.load("MELBAX.DAT") != files::PcxResult::Ok || title.load("VORLUNE.DAT") != files::PcxResult::Ok) {
        std::fprintf(stderr, "startup_pace: MELBAX.DAT and VORLUNE.DAT must be in the current folder\n");
        return 1;
    }
    auto fadeNominal = [](const uint8_t* palette) {
        const int brightest = *std::max_element(palette, palette + gfx::kPaletteBytes);
        return (brightest + 1) * 3 * kRetrace;
    };

    // The waits the opening is made of, on their own.
    uint64_t t0 = machine.microsecondsNow();
    for (int i = 0; i < 908; ++i)
        machine.wait(976);
    uint64_t t1 = machine.microsecondsNow();
    report("908 step waits of 976 us", seconds(t1 - t0), 908 * 976.0 / 1e6);
    t0 = machine.microsecondsNow();
    for (int i = 0; i < 200; ++i)
        machine.wait(19520);
    t1 = machine.microsecondsNow();
    report("200 waits of 19,520 us", seconds(t1 - t0), 200 * 19520.0 / 1e6);

    // The whole opening, nobody pressing a key.
    t0 = machine.microsecondsNow();
    machine.reset();
    if (anim::playOpening(screen, back.data(), font, 4) != anim::StartupResult::Ok)
        return 1;
    t1 = machine.microsecondsNow();
    report("opening: the eight runs (908 steps)", seconds(machine.firstPoll - t0), 908 * 976.0 / 1e6);
    const double openingNominal = 908 * 976.0 + 200 * 19520.0 + fadeNominal(opening.palette());
    report("opening: runs, wait and fade", seconds(t1 - t0), openingNominal / 1e6);

    // The title pass by pass, then its fade on its own.
    anim::TitleScreen screenOfTitle(screen, back.data(), font, 4);
    bool skip = false;
    if (screenOfTitle.prepare(skip) != anim::StartupResult::Ok || skip)
        return 1;
    t0 = machine.microsecondsNow();
    for (int pass = 0; pass < kTitlePasses; ++pass)
        (void)screenOfTitle.pass();
    t1 = machine.microsecondsNow();
    report("title: 350 passes (35 a second)", seconds(t1 - t0), kTitlePasses * 2 * kRetrace / 1e6);
    std::printf("%-44s %8.1f a second\n", "title: passes", kTitlePasses / seconds(t1 - t0));

    std::vector<uint8_t> colours(gfx::kPaletteBytes);
    gfx::readDac(colours.data());
    t0 = machine.microsecondsNow();
    screenOfTitle.finish();
    t1 = machine.microsecondsNow();
    report("title: fade to black", seconds(t1 - t0), fadeNominal(colours.data()) / 1e6);
    return 0;
}
