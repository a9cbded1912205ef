#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "platform/headless/HeadlessMachine.h"

namespace bp::test {

// Write the headless machine's screen as pictures/<name>.png in the build
// folder, for a person to look at. Returns the path written.
std::string savePicture(const platform::HeadlessMachine& machine, const std::string& name);

// A fresh empty folder that is the current directory for the object's life
// (the program reads and writes its files in the current directory).
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Copy the program's data files (DEFAULT.PAL and others) from the run folder.
    void copyDataFiles() const;

private:
    std::filesystem::path m_path {};
    std::filesystem::path m_previous {};
};

// The id of a process that has ended and been reaped: no process has it
// until the system gives it out again.
pid_t endedProcess();

// Runs `work` in a child process and kills it (SIGKILL) at a random moment
// up to `within` after the work began. Returns once the child is gone: its
// process id, and whether the work ended before the kill.
struct KilledChild {
    pid_t pid { 0 };
    bool finished { false };
};
KilledChild killAtRandomPoint(const std::function<void()>& work, std::chrono::microseconds within,
                              std::mt19937& random);

// Where kills may fall across a piece of work whose length swings with the
// machine's load. Starts at one and a half times the measured length; every
// 20 rounds it widens while no kill has yet come after the work's end, and
// narrows while none has yet come before it. `wanted` says whether to go on:
// until `rounds` have run and both outcomes were seen, at most ten times that.
class KillWindow {
public:
    explicit KillWindow(std::chrono::microseconds measured) : m_within(measured * 3 / 2) {}
    std::chrono::microseconds within() const { return m_within; }
    void record(bool workDone);
    bool wanted(int rounds) const;
    int before() const { return m_before; }
    int after() const { return m_after; }

private:
    std::chrono::microseconds m_within;
    int m_rounds { 0 };
    int m_before { 0 };
    int m_after { 0 };
};

// The user's keys that skip the two start-up animations of a program run:
// the first ends the opening's closing wait, the second the title at its first
// pass. Every script that starts the whole program begins with them.
void skipStartup(platform::HeadlessMachine& machine);

// The run folder of the build, where the data files are generated.
std::filesystem::path runFolder();
std::filesystem::path sourceFolder();

}  // namespace bp::test
