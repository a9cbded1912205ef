#include "platform/sdl/RendererChoice.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace bp::platform {

namespace {

// How long the OpenGL question may take before the answer counts as "none".
constexpr int kProbeMilliseconds = 3000;

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// An X server that offers neither DRI nor the NVIDIA driver's GLX lets OpenGL
// only rasterise in software (Xvfb, VNC servers, most remote displays).
// Decides without loading any OpenGL library. A server that does not answer
// shows nothing anyway. The connection asked through goes to `asked`.
bool xServerRendersDirectly(RendererChoice::Connection& asked)
{
    asked.reset(XOpenDisplay(nullptr));
    Display* display = asked.get();
    if (display == nullptr)
        return false;
    int opcode = 0;
    int event = 0;
    int error = 0;
    bool direct = false;
    for (const char* extension : { "DRI3", "DRI2", "NV-GLX" })
        if (XQueryExtension(display, extension, &opcode, &event, &error))
            direct = true;
    return direct;
}

// In the child: start SDL with an OpenGL window nobody sees and write the
// renderer string to `fd`. Never returns.
[[noreturn]] void answerRendererString(int fd, std::string_view videoDriver)
{
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    std::string driver(videoDriver);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        constexpr unsigned kGlRenderer = 0x1F01;
        const unsigned char* name = context != nullptr && getString != nullptr ? getString(kGlRenderer) : nullptr;
        if (name != nullptr) {
            const char* text = reinterpret_cast<const char*>(name);
            if (::write(fd, text, std::strlen(text)) < 0)
                _exit(1);
        }
    }
    _exit(0);
}

// The OpenGL renderer string the video driver would give; none without OpenGL.
std::optional<std::string> askRendererString(std::string_view videoDriver)
{
    std::array<int, 2> pipe {};
    if (::pipe2(pipe.data(), O_CLOEXEC) != 0)
        return std::nullopt;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        answerRendererString(pipe[1], videoDriver);
    }
    ::close(pipe[1]);
    std::string answer;
    if (child > 0) {
        std::array<char, 256> buffer {};
        pollfd readable { pipe[0], POLLIN, 0 };
        for (;;) {
            int ready = ::poll(&readable, 1, kProbeMilliseconds);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                break;
            ssize_t n = ::read(pipe[0], buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            answer.append(buffer.data(), static_cast<std::size_t>(n));
        }
        ::kill(child, SIGKILL);
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(pipe[0]);
    if (answer.empty())
        return std::nullopt;
    return answer;
}

}  // namespace

std::optional<RendererChoice::Kind> RendererChoice::fromSetting(const char* value)
{
    if (value == nullptr)
        return std::nullopt;
    if (sameName(value, "software"))
        return Kind::Software;
    if (sameName(value, "accelerated"))
        return Kind::Accelerated;
    return std::nullopt;
}

bool RendererChoice::isSoftwareRasteriser(std::string_view glRenderer)
{
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* name : { "llvmpipe", "softpipe", "swrast" })
        if (lower.find(name) != std::string::npos)
            return true;
    return false;
}

RendererChoice::Kind RendererChoice::forDisplay(bool directRendering, const std::optional<std::string>& glRenderer)
{
    if (!directRendering || !glRenderer || isSoftwareRasteriser(*glRenderer))
        return Kind::Software;
    return Kind::Accelerated;
}

void RendererChoice::CloseConnection::operator()(_XDisplay* display) const { XCloseDisplay(display); }

RendererChoice::Kind RendererChoice::choose(std::string_view videoDriver, Connection& asked)
{
    if (auto setting = fromSetting(std::getenv(kVariable)))
        return *setting;
    // Drivers without a display have no OpenGL worth asking.
    if (sameName(videoDriver, "dummy") || sameName(videoDriver, "offscreen") || sameName(videoDriver, "evdev"))
        return Kind::Software;
    if (sameName(videoDriver, "x11") && !xServerRendersDirectly(asked))
        return forDisplay(false, std::nullopt);
    return forDisplay(true, askRendererString(videoDriver));
}

void RendererChoice::applyHints(Kind kind)
{
    // The accelerated kind is SDL's default and needs no hint.
    if (kind == Kind::Software) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
}

}  // namespace bp::platform
