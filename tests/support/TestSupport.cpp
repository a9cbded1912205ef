/*
 * Gives the tests their surroundings: a private working folder, pictures of the screen, and child
 * processes that are killed part-way through a piece of work. For the kill tests,
 * `killAtRandomPoint` reports whether the work got to its end, and `KillWindow::record` uses that
 * to adjust the window for the next kill.
 */
#include "TestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <thread>

namespace bp::test {

std::string savePicture(const platform::HeadlessMachine& machine, const std::string& name)
{
    std::string path = std::string(BITPAINT_PICTURE_DIR) + "/" + name + ".png";
    if (!machine.savePicture(path))
        throw std::runtime_error("cannot write picture " + path);
    return path;
}

TempFolder::TempFolder()
{
    std::random_device random;
    auto base = std::filesystem::temp_directory_path();
    // `create_directory` gives true only when it made the folder itself, so a name that already
    // exists is passed over and another number is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("bitpaint-test-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            m_path = candidate;
            break;
        }
    }
    if (m_path.empty())
        throw std::runtime_error("cannot make a temporary folder");
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_path);
}

TempFolder::~TempFolder()
{
    std::error_code error;
    // The old folder becomes current again before the removal, so the process is not left in a
    // deleted directory. The error-code forms keep the destructor from throwing.
    std::filesystem::current_path(m_previous, error);
    std::filesystem::remove_all(m_path, error);
}

void TempFolder::copyDataFiles() const
{
    for (const auto& entry : std::filesystem::directory_iterator(runFolder())) {
        auto name = entry.path().filename().string();
        bool data = name.size() > 4 && (name.ends_with(".PAL") || name.ends_with(".DAT"));
        if (entry.is_regular_file() && data)
            std::filesystem::copy_file(entry.path(), m_path / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

pid_t endedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    // Until it is waited for, an ended child still holds its process id.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

KilledChild killAtRandomPoint(const std::function<void()>& work, std::chrono::microseconds within,
                              std::mt19937& random)
{
    // The child sends one byte just before it begins, so the delay counts from the start of the
    // work and not from the fork.
    int ready[2];
    if (::pipe(ready) != 0)
        throw std::runtime_error("cannot make a pipe");
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("cannot start a child process");
    if (pid == 0) {
        ::close(ready[0]);
        const char go = 1;
        if (::write(ready[1], &go, 1) == 1)
            work();
        ::_exit(0);
    }
    ::close(ready[1]);
    char go = 0;
    // A child that dies before writing gives end of file here instead of a byte. That works only
    // because the parent has closed its own write end; otherwise the read would wait for ever.
    const bool started = ::read(ready[0], &go, 1) == 1;
    ::close(ready[0]);
    if (started) {
        std::uniform_int_distribution<long> delay(0, within.count());
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by the signal has not exited normally, so it counts as unfinished.
    return { pid, WIFEXITED(status) && WEXITSTATUS(status) == 0 };
}

void KillWindow::record(bool workDone)
{
    (workDone ? m_after : m_before) += 1;
    if (++m_rounds % 20 != 0)
        return;
    // The counts run from the first round, so the width stays fixed once both outcomes have been
    // seen. With 20 early kills and none late, 300 microseconds become 600.
    if (m_after == 0)
        m_within *= 2;
    else if (m_before == 0)
        m_within = std::max(m_within / 2, std::chrono::microseconds(1));
}

bool KillWindow::wanted(int rounds) const
{
    if (m_rounds < rounds)
        return true;
    // With `rounds` at 50, a one-sided result goes on past 50 but stops at 500.
    return (m_before == 0 || m_after == 0) && m_rounds < 10 * rounds;
}

void skipStartup(platform::HeadlessMachine& machine)
{
    constexpr uint16_t kEnter = 0x1C0D;
    machine.key(kEnter).key(kEnter);
}

std::filesystem::path runFolder() { return BITPAINT_RUN_DIR; }
std::filesystem::path sourceFolder() { return BITPAINT_SOURCE_DIR; }

}  // namespace bp::test
