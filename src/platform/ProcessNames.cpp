/*
 * Makes the process part of file names, reads it back, and decides from it whether a file's maker
 * has ended. ownerOf recovers the id that processTag wrote, and leftByGoneProcess combines that id
 * with checks of the file and the process. The identity given to setProcessIdentity sits in plain
 * globals without a lock, read at each call, so a tag made earlier keeps the system's id.
 */
#include "platform/ProcessNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <limits>
#include <random>

namespace bp::platform {

namespace {

constexpr std::size_t kHostTagLength = 32;
constexpr unsigned kNumbers = 1000000;

pid_t g_givenId = 0;
ProcessGoneTest g_givenGone = nullptr;

bool allDigits(std::string_view text)
{
    // Ten digits at most always fit the uint64_t that ownerOf parses into, so its conversion
    // cannot overflow.
    return !text.empty() && text.size() <= 10
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

const std::string& hostTag()
{
    static const std::string tag = [] {
        std::array<char, 256> name {};
        std::string out;
        if (::gethostname(name.data(), name.size() - 1) == 0) {
            // The array starts zeroed and its last byte is never offered to gethostname, so even a
            // cut name ends in a zero.
            for (const char* c = name.data(); *c != '\0' && out.size() < kHostTagLength; ++c) {
                const bool plain = std::isalnum(static_cast<unsigned char>(*c)) != 0 || *c == '-' || *c == '_';
                out.push_back(plain ? *c : '_');
            }
        }
        return out.empty() ? std::string("host") : out;
    }();
    return tag;
}

void setProcessIdentity(pid_t id, ProcessGoneTest gone)
{
    g_givenId = id;
    g_givenGone = gone;
}

pid_t processId() { return g_givenId > 0 ? g_givenId : ::getpid(); }

std::string processTag()
{
    static std::random_device random;
    return std::to_string(processId()) + "." + std::to_string(random() % kNumbers);
}

pid_t ownerOf(std::string_view name, std::string_view prefix, std::string_view suffix)
{
    // The length test keeps prefix and suffix from overlapping in a short name.
    if (name.size() < prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return 0;
    name.remove_prefix(prefix.size());
    name.remove_suffix(suffix.size());
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos)
        return 0;
    const std::string_view pid = name.substr(0, dot);
    // With "123.45" left, the id is 123; "123.4.5" fails here because the rest holds a dot.
    if (!allDigits(pid) || !allDigits(name.substr(dot + 1)))
        return 0;
    uint64_t value = 0;
    std::from_chars(pid.data(), pid.data() + pid.size(), value);
    if (value == 0 || value > static_cast<uint64_t>(std::numeric_limits<pid_t>::max()))
        return 0;
    return static_cast<pid_t>(value);
}

bool ownPlainFile(const std::filesystem::path& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid();
}

bool processGone(pid_t pid)
{
    if (g_givenGone != nullptr)
        return pid != processId() && g_givenGone(pid);
    // Signal 0 only probes; a refusal with EPERM means the process exists.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

bool leftByGoneProcess(const std::filesystem::path& path, pid_t owner)
{
    // The owner test comes first because kill takes 0 and negative ids as process groups.
    return owner > 0 && ownPlainFile(path) && processGone(owner);
}

}  // namespace bp::platform
