/*
 * Runs the whole program again and again, each time on a new headless machine, until a seed has
 * had its number of polls. The machine's step source draws from the generator and shows each step
 * to the watch before the program gets it; it ends a run from within by throwing PollsSpent or
 * Killed through the program. A SoakFailure ends the whole soak and becomes the report's text,
 * with the seed and poll to replay. Generator, watch and folder live across the runs, and a few
 * globals mirror the soak's place for a death that leaves no exception to catch.
 */
#include "SoakRun.h"

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <sstream>

#include "shell/Program.h"
#include "TestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace bp::soak {

namespace {

// Thrown by the step source once the soak has had all its polls.
struct PollsSpent {};
// Thrown by the step source to end a run as a kill would: the program does
// nothing more, its journal stays for the next start.
struct Killed {};

// Where the soak is, for a death that leaves no chance to report it in the
// ordinary way (a signal, a sanitizer report).
volatile uint64_t g_seed = 0;
volatile uint64_t g_run = 0;
// The pointer itself is volatile, not what it points to. Null means that no soak is on, and
// reportWhere() then stays silent.
const SoakGenerator* volatile g_generator = nullptr;

// Uses only the stack and write(), which POSIX allows in a signal handler; streams and
// std::to_string may allocate, and the heap may be what broke.
void writeNumber(uint64_t value)
{
    char digits[24];
    int n = 0;
    // The digits come out lowest first and are turned round below: 307 is stored as 7, 0, 3. The
    // test stands at the end so that 0 still gives one digit. The largest 64-bit value has 20
    // digits, so 24 places are enough.
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    char text[24];
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    (void)!::write(2, text, static_cast<std::size_t>(n));
}

// The ! uses the result of write(), which quiets the unused-result warning that GCC gives even for
// a plain cast to void.
void writeText(const char* text) { (void)!::write(2, text, std::strlen(text)); }

// Called from the signal handler or the sanitizer's callback, so it may only read plain values and
// write them out.
void reportWhere()
{
    const SoakGenerator* generator = g_generator;
    if (generator == nullptr)
        return;
    writeText("\nsoak: died with seed ");
    writeNumber(g_seed);
    writeText(" at poll ");
    writeNumber(generator->stepsMade());
    writeText(" (run ");
    writeNumber(g_run);
    writeText("); again with BITPAINT_SOAK_SEED=");
    writeNumber(g_seed);
    writeText(" BITPAINT_SOAK_POLLS=");
    // The count includes the step being acted on, so a replay with this many polls still delivers
    // it.
    writeNumber(generator->stepsMade());
    writeText(" test_soak --gtest_filter=Soak.ChosenSeed\n");
}

#if !defined(__SANITIZE_ADDRESS__)
void onFatalSignal(int signal)
{
    reportWhere();
    // The default action is put back before the signal is raised again, so that the process dies
    // of the same signal and whoever started it sees the true cause.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

// Says where the soak is if the process dies during its life.
class DeathReport {
public:
    // Keeps a pointer to the generator, which must outlive this object.
    DeathReport(uint64_t seed, const SoakGenerator& generator)
    {
        g_seed = seed;
        g_run = 0;
        g_generator = &generator;
#if defined(__SANITIZE_ADDRESS__)
        // With the address sanitizer the signals are left to its own handlers, and its callback
        // runs the report when it ends the process.
        __sanitizer_set_death_callback(reportWhere);
#else
        // SIGABRT also covers failed assertions and exceptions that nobody catches.
        for (int signal : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT })
            std::signal(signal, onFatalSignal);
#endif
    }
    ~DeathReport()
    {
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(nullptr);
#else
        // Back to the default action, not to whatever handler was set before the soak.
        for (int signal : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT })
            std::signal(signal, SIG_DFL);
#endif
        g_generator = nullptr;
    }
    DeathReport(const DeathReport&) = delete;
    DeathReport& operator=(const DeathReport&) = delete;
};

// Registers an observer for the length of a scope. It must end before the observer does, or the
// program would be left with a dangling pointer.
class ObserverScope {
public:
    explicit ObserverScope(shell::CommandObserver& observer) { shell::setCommandObserver(&observer); }
    ~ObserverScope() { shell::setCommandObserver(nullptr); }
    ObserverScope(const ObserverScope&) = delete;
    ObserverScope& operator=(const ObserverScope&) = delete;
};

}  // namespace

std::string SoakReport::summary() const
{
    std::ostringstream out;
    out << "soak seed " << seed << ": " << polls << " polls, " << runs << " runs, " << counts.commands
        << " commands (" << counts.withdrawn << " withdrawn), " << counts.screensCompared << " screens compared, "
        << counts.editorsCompared << " pixel editors compared with their sprite, "
        << counts.animations << " animations, " << counts.sheetsVerified << " saved sheets and "
        << counts.palettesVerified << " saved palettes loaded back, " << counts.kills << " kills, "
        << counts.offers << " recoveries offered and " << counts.recoveries << " taken; start-ups:";
    // Kinds of start-up that did not occur are left out.
    for (int i = 0; i < kStartupKinds; ++i)
        if (startups[static_cast<std::size_t>(i)] != 0)
            out << ' ' << startupName(static_cast<Startup>(i)) << ' ' << startups[static_cast<std::size_t>(i)] << ',';
    std::string text = out.str();
    // Turns the comma after the last kind of start-up into a semicolon.
    text.back() = ';';
    text += " menus closed without a choice " + std::to_string(counts.menusClosed) + " (" +
            std::to_string(counts.spentPresses) + " by a press or drag let go later); commands (done/withdrawn):";
    // The first number of each pair counts every outcome but withdrawn, so commands that quit or
    // were closed are in it too.
    for (const auto& [code, tally] : counts.byCommand)
        text += " " + std::to_string(code) + " " + std::to_string(tally.first) + "/" + std::to_string(tally.second);
    return text + "\n";
}

SoakReport runSoak(uint64_t seed, uint64_t polls)
{
    SoakReport report;
    report.seed = seed;
    // The order of these locals matters: they are destroyed in reverse, so the death report and
    // the observer registration go before the watch, the generator and the folder they depend on.
    test::TempFolder temporary;
    SoakFolder folder;
    SoakGenerator generator(seed);
    SoakWatch watch(generator, folder);
    ObserverScope observing(watch);
    DeathReport death(seed, generator);

    // Declared outside the try block so that the failure text can name the start-up.
    Startup startup = Startup::Present;
    try {
        while (generator.stepsMade() < polls) {
            startup = folder.prepareRun(generator);
            ++report.runs;
            g_run = report.runs;
            ++report.startups[static_cast<std::size_t>(startup)];
            platform::HeadlessMachine::Options options;
            // Drawn from the same stream as the steps, so the video mode belongs to the seed and
            // comes back in a replay.
            options.initialVideoMode = generator.below(2) == 0 ? platform::Machine::kTextMode : uint8_t { 0x12 };
            options.mousePresent = startup != Startup::NoMouse;
            platform::HeadlessMachine machine(options);
            machine.setStepSource([&] {
                // Tested before a step is drawn, so the count stops at exactly the polls asked
                // for.
                if (generator.stepsMade() >= polls)
                    throw PollsSpent {};
                // Also before next(): a kill uses up no step, and the next run goes on with the
                // stream where this one stopped.
                if (watch.killNow())
                    throw Killed {};
                const platform::InputStep step = generator.next();
                // The screen still shows the result of the steps before, which is what the watch
                // needs for its copy of the picture under a menu.
                watch.beforePoll(step);
                return step;
            });
            watch.startRun(machine);
            int code = 0;
            try {
                // Only the two planned endings are caught here. A SoakFailure thrown by the watch
                // inside the program passes on to the outer handler and ends the soak.
                code = shell::runProgram(machine);
            } catch (const PollsSpent&) {
                folder.checkProtected();
                break;
            } catch (const Killed&) {
                folder.checkProtected();
                // On to the next run with whatever the killed program left in the folder.
                continue;
            }
            folder.checkProtected();
            // The exit code is held to a value for two kinds of start-up only, 0 with all files
            // present and 1 without a mouse; the other kinds may end with any code.
            if (startup == Startup::Present && code != 0)
                throw SoakFailure("the program ended with code " + std::to_string(code) +
                                  " though its data files were all there");
            if (startup == Startup::NoMouse && code != 1)
                throw SoakFailure("without a mouse the program ended with code " + std::to_string(code));
        }
    } catch (const SoakFailure& failure) {
        std::ostringstream out;
        out << "soak seed " << seed << " failed at poll " << generator.stepsMade() << " (run " << report.runs
            << ", started with " << startupName(startup) << (watch.inCommand() ? ", in a command" : "")
            << "): " << failure.what() << "\nthe last actions:\n"
            << generator.recentActions() << "again with: BITPAINT_SOAK_SEED=" << seed
            << " BITPAINT_SOAK_POLLS=" << generator.stepsMade() << " test_soak --gtest_filter=Soak.ChosenSeed\n";
        report.failure = out.str();
    }
    // Filled in after a failure as well, so the summary shows how far the soak came.
    report.polls = generator.stepsMade();
    report.counts = watch.counts();
    return report;
}

}  // namespace bp::soak
