#include "platform/sdl/SdlMachine.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/AnsiConsole.h"
#include "platform/ConsoleRenderer.h"
#include "platform/sdl/DisplayDriver.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/X11Picture.h"
#include "platform/sdl/X11WindowWatch.h"
#include "platform/window/KeyMapper.h"
#include "platform/window/PictureLayout.h"
#include "platform/window/SignalRequests.h"
#include "platform/window/WindowIcon.h"

namespace bp::platform {

namespace {

// Where the wait cannot watch for signals itself, it looks again this often.
constexpr int kLongestBlindWaitMilliseconds = 1000;

// A standard output or error the program was started without is opened on
// /dev/null, so that no file the program opens later takes its number and
// receives what is meant for the terminal.
bool keepStandardStreamsOpen()
{
    for (int fd : { STDOUT_FILENO, STDERR_FILENO }) {
        if (::fcntl(fd, F_GETFD) != -1)
            continue;
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0)
            continue;
        if (null != fd) {
            ::dup2(null, fd);
            ::close(null);
        } else {
            ::fcntl(fd, F_SETFD, 0);
        }
    }
    return true;
}

void writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

// The window and what draws into it; made once, the first time a mode is
// shown in it, and kept (hidden while the terminal shows mode 3). With the
// software kind there is no renderer: pictures go straight into the window's
// framebuffer.
struct SdlMachine::Window {
    SDL_Window* window { nullptr };
    SDL_Renderer* renderer { nullptr };
    SDL_Texture* picture { nullptr };  // 320x200, mode 13h
    SDL_Texture* console { nullptr };  // 640x200, the text console
    bool visible { false };
    // The X connection to wait on, when the window is on X11.
    Display* x11 { nullptr };
    // On X11 without a renderer, the picture sent to the window in place of
    // SDL's framebuffer.
    std::unique_ptr<X11Picture> x11Picture {};

    ~Window()
    {
        x11Picture.reset();
        if (picture != nullptr)
            SDL_DestroyTexture(picture);
        if (console != nullptr)
            SDL_DestroyTexture(console);
        if (renderer != nullptr)
            SDL_DestroyRenderer(renderer);
        if (window != nullptr)
            SDL_DestroyWindow(window);
    }
};

SdlMachine::SdlMachine()
    : WindowedMachine(keepStandardStreamsOpen() && ::isatty(STDOUT_FILENO) == 1)
{
    SignalRequests::install();
}

SdlMachine::~SdlMachine()
{
    flushTerminal();
    m_window.reset();
    if (m_videoReady)
        SDL_Quit();
}

// --- Video -------------------------------------------------------------------

bool SdlMachine::startDisplay()
{
    if (m_videoTried)
        return m_videoReady;
    m_videoTried = true;
    // The machine turns signals into the program's close requests itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Bitpaint");
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::vector<std::string> available;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (const char* name = SDL_GetVideoDriver(i))
            available.emplace_back(name);
    // Open until SDL's own connection is made (or has failed): the server
    // must not lose its only client in between.
    RendererChoice::Connection asked;
    // Each driver on its own, so that none is started that has nothing to
    // connect to (and would say so on the terminal).
    for (const std::string& driver : driversToTry(available, requested, display, wayland)) {
        m_rendererKind = RendererChoice::choose(driver, asked);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            continue;
        const char* started = SDL_GetCurrentVideoDriver();
        if (drivesADisplay(started ? started : "", requested)) {
            m_videoReady = true;
            break;
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (!m_videoReady) {
        std::string reason = noDisplayReason(requested, display, wayland) + "\n";
        writeAll(STDERR_FILENO, reason);
        return false;
    }
    RendererChoice::applyHints(m_rendererKind);
    return true;
}

bool SdlMachine::windowVisible() const { return m_window && m_window->visible; }

void SdlMachine::showWindow()
{
    if (m_window || !startDisplay())
        return;
    int width = 960;
    int height = 720;
    SDL_Rect usable {};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        PictureLayout::startSize(usable.w, usable.h, width, height);
    auto w = std::make_unique<Window>();
    // Hidden until the first picture is ready; made for OpenGL from the start
    // where the renderer will need it, so that SDL never makes it again.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_rendererKind == RendererChoice::Kind::Accelerated)
        flags |= SDL_WINDOW_OPENGL;
    w->window = SDL_CreateWindow(m_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (w->window == nullptr && (flags & SDL_WINDOW_OPENGL) != 0) {
        m_rendererKind = RendererChoice::Kind::Software;
        RendererChoice::applyHints(m_rendererKind);
        flags &= ~static_cast<Uint32>(SDL_WINDOW_OPENGL);
        w->window = SDL_CreateWindow(m_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    }
    if (w->window == nullptr) {
        std::fprintf(stderr, "bitpaint: cannot open a window: %s\n", SDL_GetError());
        return;
    }
    if (m_rendererKind == RendererChoice::Kind::Accelerated) {
        w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_ACCELERATED);
        if (w->renderer != nullptr) {
            w->picture = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           kScreenWidth, kScreenHeight);
            w->console = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           kConsolePixelWidth, kConsolePixelHeight);
        }
        if (w->renderer == nullptr || w->picture == nullptr || w->console == nullptr) {
            // Without a working renderer the framebuffer still shows pictures.
            if (w->picture != nullptr)
                SDL_DestroyTexture(w->picture);
            if (w->console != nullptr)
                SDL_DestroyTexture(w->console);
            if (w->renderer != nullptr)
                SDL_DestroyRenderer(w->renderer);
            w->picture = nullptr;
            w->console = nullptr;
            w->renderer = nullptr;
            m_rendererKind = RendererChoice::Kind::Software;
            RendererChoice::applyHints(m_rendererKind);
        }
    }
    // After the renderer, in case making one created the system's window
    // anew (which forgets the minimum size).
    SDL_SetWindowMinimumSize(w->window, 320, 240);
    setIcon(w->window);
    SDL_SysWMinfo info {};
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w->window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        w->x11 = info.info.x11.display;
        // A window destroyed from outside is seen as its DestroyNotify, or
        // else as the errors of the requests about it.
        X11WindowWatch::watch(info.info.x11.window);
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        if (w->renderer == nullptr) {
            w->x11Picture = std::make_unique<X11Picture>(w->x11, info.info.x11.window);
            if (!w->x11Picture->usable())
                w->x11Picture.reset();
        }
    }
    // The driver draws its own pointer; the system's stays out of the window.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    if (m_fullScreen)
        SDL_SetWindowFullscreen(w->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    m_window = std::move(w);
    showWholePictureNext();
}

void SdlMachine::remakeLostWindow()
{
    // SDL's clean-up of the lost window fails at the server, harmlessly.
    m_window.reset();
    showWindow();
    if (!m_window) {
        // The set in hand cannot be offered for saving without a window.
        flushTerminal();
        writeAll(STDERR_FILENO, "bitpaint: the window was destroyed and no new one can be made\n");
        std::exit(EXIT_FAILURE);
    }
    // Keys and buttons held in the lost window are let go there unseen.
    forgetModifiers();
    buttonReleased(1 | 2);
    // Losing the window is a close request, answered in the new one.
    requestClose();
}

void SdlMachine::setIcon(SDL_Window* window)
{
    // Four times the drawing: desktops scale it down more cleanly than up.
    constexpr int kSide = 4 * kWindowIconSide;
    std::vector<uint32_t> pixels = windowIconPixels(kSide);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSide, kSide, 32, kSide * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr)
        return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

void SdlMachine::setWindowTitle(std::string_view title)
{
    m_title.assign(title);
    if (m_window)
        SDL_SetWindowTitle(m_window->window, m_title.c_str());
}

void SdlMachine::hideWindow()
{
    if (!m_window)
        return;
    SDL_CaptureMouse(SDL_FALSE);
    // Kept for the next graphics mode, out of sight meanwhile.
    SDL_HideWindow(m_window->window);
    m_window->visible = false;
}

// --- Devices ---------------------------------------------------------------------------

uint8_t SdlMachine::shiftFlags() const
{
    // The state after the events taken in so far: a key is read in the poll
    // that took it in, while the keys pressed with it are still held.
    const SDL_Keymod held = SDL_GetModState();
    uint8_t flags = 0;
    if ((held & KMOD_RSHIFT) != 0)
        flags |= kRightShift;
    if ((held & KMOD_LSHIFT) != 0)
        flags |= kLeftShift;
    if ((held & KMOD_CTRL) != 0)
        flags |= kCtrl;
    if ((held & KMOD_ALT) != 0)
        flags |= kAlt;
    return flags;
}

int SdlMachine::takeEvents()
{
    if (SignalRequests::take() > 0)
        requestClose();
    int count = 0;
    if (m_videoReady) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            handleEvent(event);
            // The system's own messages are no news for the program.
            if (event.type != SDL_SYSWMEVENT)
                ++count;
        }
        settleKeys(SDL_GetTicks());
        if (m_window && m_window->x11 != nullptr && X11WindowWatch::takeLoss())
            remakeLostWindow();
    }
    flushTerminal();
    return count;
}

void SdlMachine::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // Closing the window also ends in a quit event: one request for both.
        requestClose();
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            requestClose();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            forgetModifiers();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            forgetModifiers();
            // A button let go after another window took the mouse is never
            // reported here: release those the system no longer holds down.
            uint32_t global = SDL_GetGlobalMouseState(nullptr, nullptr);
            if ((global & SDL_BUTTON_LMASK) == 0)
                buttonReleased(1);
            if ((global & SDL_BUTTON_RMASK) == 0)
                buttonReleased(2);
            break;
        }
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
            break;
        default:
            // Shown, exposed, resized: show the whole picture again.
            showWholePictureNext();
            break;
        }
        break;
    case SDL_MOUSEMOTION:
        movePointer(event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        movePointer(event.button.x, event.button.y);
        uint16_t bit = event.button.button == SDL_BUTTON_LEFT ? 1 : event.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
        if (bit == 0)
            break;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            buttonPressed(bit);
            // Keep receiving the mouse while a button is down, so a release
            // outside the window is seen.
            SDL_CaptureMouse(SDL_TRUE);
        } else {
            buttonReleased(bit);
            if (!anyButtonHeld())
                SDL_CaptureMouse(SDL_FALSE);
        }
        break;
    }
    case SDL_KEYDOWN: {
        const KeyStroke stroke = strokeOf(event.key.keysym);
        switch (KeyMapper::windowCommand(stroke)) {
        case KeyMapper::WindowCommand::ToggleFullScreen:
            if (event.key.repeat == 0)
                toggleFullScreen();
            break;
        case KeyMapper::WindowCommand::Screenshot:
            if (event.key.repeat == 0)
                saveScreenshot();
            break;
        case KeyMapper::WindowCommand::ForTheProgram:
            keyPressed(stroke, event.key.timestamp);
            break;
        }
        break;
    }
    case SDL_TEXTINPUT:
        textTyped(event.text.text, event.text.timestamp);
        break;
    case SDL_SYSWMEVENT:
        if (event.syswm.msg != nullptr && event.syswm.msg->subsystem == SDL_SYSWM_X11 &&
            event.syswm.msg->msg.x11.event.type == DestroyNotify)
            X11WindowWatch::destroyed(event.syswm.msg->msg.x11.event.xdestroywindow.window);
        break;
    default:
        break;
    }
}

void SdlMachine::movePointer(int windowX, int windowY)
{
    if (!m_window)
        return;
    int ww = 0;
    int wh = 0;
    int ow = 0;
    int oh = 0;
    SDL_GetWindowSize(m_window->window, &ww, &wh);
    outputSize(ow, oh);
    pointerAt(windowX, windowY, ww, wh, ow, oh);
}

void SdlMachine::toggleFullScreen()
{
    if (!m_window)
        return;
    // The machine keeps its own record: the window's flags follow what a
    // window manager confirms, and without one they would never change.
    m_fullScreen = !m_fullScreen;
    if (m_fullScreen) {
        SDL_GetWindowSize(m_window->window, &m_windowedWidth, &m_windowedHeight);
        SDL_SetWindowFullscreen(m_window->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(m_window->window, 0);
        // Back to the size it had, also where no window manager restores it.
        if (m_windowedWidth > 0 && m_windowedHeight > 0)
            SDL_SetWindowSize(m_window->window, m_windowedWidth, m_windowedHeight);
    }
    forgetModifiers();
    showWholePictureNext();
}

void SdlMachine::forgetModifiers()
{
    // The Alt of Alt+Enter, or of a switch to another window, is released
    // where this window does not see it; none stays held here.
    SDL_SetModState(KMOD_NONE);
    forgetHalfKeys();
}

// --- Time -----------------------------------------------------------------------------------

void SdlMachine::rest(uint64_t microseconds)
{
    if (microseconds == 0)
        return;
    if (!m_videoReady || microseconds < 1000) {
        std::this_thread::sleep_for(std::chrono::microseconds(std::min<uint64_t>(microseconds, 1000000)));
        return;
    }
    const int milliseconds = microseconds == kForever ? -1 : static_cast<int>(std::min<uint64_t>(microseconds / 1000, INT32_MAX));
    if (m_window && m_window->x11 != nullptr) {
        // SDL's own wait would go on through signals: wait on the X
        // connection and the signals' wake pipe together. Nothing may be left
        // in SDL's or Xlib's queue, or the connection would stay quiet.
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE)
            return;
        if (XEventsQueued(m_window->x11, QueuedAfterFlush) > 0)
            return;
        std::array<pollfd, 2> watched { { { ConnectionNumber(m_window->x11), POLLIN, 0 },
                                          { SignalRequests::wakeDescriptor(), POLLIN, 0 } } };
        const nfds_t count = watched[1].fd >= 0 ? 2 : 1;
        ::poll(watched.data(), count, milliseconds);
        return;
    }
    SDL_Event event;
    const int blind = milliseconds < 0 ? kLongestBlindWaitMilliseconds
                                       : std::min(milliseconds, kLongestBlindWaitMilliseconds);
    if (SDL_WaitEventTimeout(&event, blind) != 0)
        handleEvent(event);
}

void SdlMachine::outputSize(int& width, int& height) const
{
    width = 0;
    height = 0;
    if (!m_window)
        return;
    if (m_window->renderer != nullptr)
        SDL_GetRendererOutputSize(m_window->renderer, &width, &height);
    else
        SDL_GetWindowSizeInPixels(m_window->window, &width, &height);
}

// --- Presenting -------------------------------------------------------------------------------

void SdlMachine::showPicture(const uint32_t* frame, int sourceWidth, int sourceHeight, const Rect* parts, int count,
                             bool whole)
{
    Window& w = *m_window;
    if (w.renderer != nullptr) {
        // The renderer draws whole pictures; only the changed parts are uploaded.
        SDL_Texture* texture = sourceWidth == kScreenWidth ? w.picture : w.console;
        for (int i = 0; i < count; ++i) {
            const Rect& p = parts[i];
            SDL_Rect area { p.x, p.y, p.width, p.height };
            const uint32_t* first = frame + static_cast<std::size_t>(p.y) * static_cast<std::size_t>(sourceWidth) + static_cast<std::size_t>(p.x);
            SDL_UpdateTexture(texture, &area, first, sourceWidth * 4);
        }
        if (!w.visible) {
            SDL_ShowWindow(w.window);
            w.visible = true;
        }
        int ow = 0;
        int oh = 0;
        outputSize(ow, oh);
        const Rect r = PictureLayout::fit(ow, oh);
        SDL_Rect target { r.x, r.y, r.width, r.height };
        SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
        SDL_RenderClear(w.renderer);
        SDL_RenderCopy(w.renderer, texture, nullptr, &target);
        SDL_RenderPresent(w.renderer);
        m_scaledSourceWidth = sourceWidth;
        return;
    }

    // On X11, the program's own picture of the window, sent without waiting
    // for the server.
    if (w.x11Picture) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSizeInPixels(w.window, &width, &height);
        if (!w.x11Picture->resize(width, height)) {
            // No picture of that size: SDL's framebuffer from now on.
            w.x11Picture.reset();
            showWholePictureNext();
            return;
        }
        if (width != m_scaledWidth || height != m_scaledHeight)
            whole = true;
        std::array<Rect, 3> shown {};
        const int shownCount = scaleParts(frame, sourceWidth, sourceHeight, parts, count, whole,
                                          w.x11Picture->pixelsToWrite(), w.x11Picture->pitch(), width, height,
                                          shown);
        if (!w.visible) {
            SDL_ShowWindow(w.window);
            w.visible = true;
        }
        w.x11Picture->show(shown.data(), shownCount);
        return;
    }

    // The framebuffer: the changed parts scaled straight into the window's
    // surface, and only their rectangles sent to the display.
    SDL_Surface* surface = SDL_GetWindowSurface(w.window);
    if (surface == nullptr) {
        showWholePictureNext();
        return;
    }
    if (surface->w != m_scaledWidth || surface->h != m_scaledHeight)
        whole = true;
    const SDL_PixelFormat* format = surface->format;
    const bool direct = format->BytesPerPixel == 4 && format->Rmask == 0xFF0000U && format->Gmask == 0xFF00U &&
                        format->Bmask == 0xFFU;
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    std::array<Rect, 3> shown {};
    int shownCount = 0;
    if (direct) {
        shownCount = scaleParts(frame, sourceWidth, sourceHeight, parts, count, whole,
                                static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h,
                                shown);
    } else {
        // Another pixel layout: scaled into a picture of the window's size,
        // then converted into the surface.
        m_scaled.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
        shownCount = scaleParts(frame, sourceWidth, sourceHeight, parts, count, whole, m_scaled.data(), surface->w,
                                surface->w, surface->h, shown);
        for (int i = 0; i < shownCount; ++i) {
            const Rect& out = shown[static_cast<std::size_t>(i)];
            const uint32_t* from = m_scaled.data() + static_cast<std::size_t>(out.y) * static_cast<std::size_t>(surface->w) + static_cast<std::size_t>(out.x);
            auto* to = static_cast<uint8_t*>(surface->pixels) + static_cast<std::size_t>(out.y) * static_cast<std::size_t>(surface->pitch) + static_cast<std::size_t>(out.x) * format->BytesPerPixel;
            SDL_ConvertPixels(out.width, out.height, SDL_PIXELFORMAT_ARGB8888, from, surface->w * 4, format->format, to, surface->pitch);
        }
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (!w.visible) {
        SDL_ShowWindow(w.window);
        w.visible = true;
        // Mapping the window may have given it a new surface.
        if (SDL_GetWindowSurface(w.window) != surface) {
            showWholePictureNext();
            return;
        }
    }
    std::array<SDL_Rect, 3> rects {};
    for (int i = 0; i < shownCount; ++i) {
        const Rect& out = shown[static_cast<std::size_t>(i)];
        rects[static_cast<std::size_t>(i)] = SDL_Rect { out.x, out.y, out.width, out.height };
    }
    if (whole)
        SDL_UpdateWindowSurface(w.window);
    else if (shownCount > 0)
        SDL_UpdateWindowSurfaceRects(w.window, rects.data(), shownCount);
}

int SdlMachine::scaleParts(const uint32_t* frame, int sourceWidth, int sourceHeight, const Rect* parts, int count,
                           bool& whole, uint32_t* output, int pitch, int outputWidth, int outputHeight,
                           std::array<Rect, 3>& shown)
{
    const Rect target = PictureLayout::fit(outputWidth, outputHeight);
    if (!(target == m_scaler.target()) || sourceWidth != m_scaledSourceWidth) {
        m_scaler.setLayout(sourceWidth, sourceHeight, target);
        m_scaledSourceWidth = sourceWidth;
        whole = true;
    }
    m_scaledWidth = outputWidth;
    m_scaledHeight = outputHeight;
    const Rect all { 0, 0, sourceWidth, sourceHeight };
    if (whole) {
        parts = &all;
        count = 1;
        // The borders around the picture are black.
        for (int y = 0; y < outputHeight; ++y)
            std::fill_n(output + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch), outputWidth, 0xFF000000U);
    }
    int shownCount = 0;
    for (int i = 0; i < count && shownCount < static_cast<int>(shown.size()); ++i) {
        const Rect out = m_scaler.scale(frame, parts[i], output, pitch);
        if (out.width > 0 && out.height > 0)
            shown[static_cast<std::size_t>(shownCount++)] = out;
    }
    if (whole && shownCount > 0)
        shown[0] = Rect { 0, 0, outputWidth, outputHeight };
    return shownCount;
}

// --- Text console and standard output -----------------------------------------------------------

void SdlMachine::flushTerminal()
{
    // Mode 3 is the terminal itself: it shows the console as it stands.
    if (!consoleInTerminal() || videoMode() != kTextMode || !takeConsoleUnwritten())
        return;
    writeAll(STDOUT_FILENO, AnsiConsole::image(console()));
}

void SdlMachine::writeStandardOutput(std::string_view text)
{
    flushTerminal();
    writeAll(STDOUT_FILENO, text);
}

}  // namespace bp::platform
