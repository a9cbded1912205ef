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
#include <cstdlib>
#include <cstdio>
#include <thread>

#include "platform/ConsoleRenderer.h"
#include "platform/PngWriter.h"
#include "platform/sdl/AnsiConsole.h"
#include "platform/sdl/ChangedArea.h"
#include "platform/sdl/DisplayDriver.h"
#include "platform/sdl/FrameConverter.h"
#include "platform/sdl/PictureLayout.h"
#include "platform/sdl/PointerArrow.h"
#include "platform/sdl/SignalRequests.h"

namespace bp::platform {

namespace {

constexpr uint64_t kRetraceHz = 70;
// Polls in a row that find nothing before the machine rests in the event wait.
constexpr int kEmptyPollsBeforeRest = 3;
// A rest with no time limit: only an event or a signal ends it.
constexpr uint64_t kForever = UINT64_MAX;
// Where the wait cannot watch for signals itself, it looks again this often.
constexpr int kLongestBlindWaitMilliseconds = 1000;

using Rect = PictureLayout::Rect;

uint64_t steadyNanoseconds()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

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

KeyModifiers modifiersOf(uint16_t mod)
{
    KeyModifiers m;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.leftAlt = (mod & KMOD_LALT) != 0;
    m.rightAlt = (mod & KMOD_RALT) != 0;
    m.numLock = (mod & KMOD_NUM) != 0;
    m.capsLock = (mod & KMOD_CAPS) != 0;
    return m;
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

    ~Window()
    {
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
    : m_terminal(keepStandardStreamsOpen() && ::isatty(STDOUT_FILENO) == 1)
    , m_mode(m_terminal ? kTextMode : kStartGraphicsMode)
    , m_startNanoseconds(steadyNanoseconds())
{
    m_console.setChangeListener([this] {
        m_consoleChanged = true;
        m_terminalStale = true;
    });
    m_frame.resize(static_cast<std::size_t>(kConsolePixelWidth) * kConsolePixelHeight);
    m_consoleRgb.resize(static_cast<std::size_t>(kConsoleRgbBytes));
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

bool SdlMachine::startVideo()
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
    // Each driver on its own, so that none is started that has nothing to
    // connect to (and would say so on the terminal).
    for (const std::string& driver : driversToTry(available, requested, display, wayland)) {
        m_rendererKind = RendererChoice::choose(driver);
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

bool SdlMachine::windowShowsConsole() const { return m_mode == kTextMode && !m_terminal; }

void SdlMachine::openWindow()
{
    if (m_window || !startVideo())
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
    w->window = SDL_CreateWindow("Bitpaint", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (w->window == nullptr && (flags & SDL_WINDOW_OPENGL) != 0) {
        m_rendererKind = RendererChoice::Kind::Software;
        RendererChoice::applyHints(m_rendererKind);
        flags &= ~static_cast<Uint32>(SDL_WINDOW_OPENGL);
        w->window = SDL_CreateWindow("Bitpaint", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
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
    SDL_SysWMinfo info {};
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w->window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
        w->x11 = info.info.x11.display;
    // The driver draws its own pointer; the system's stays out of the window.
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    if (m_fullScreen)
        SDL_SetWindowFullscreen(w->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    m_window = std::move(w);
    m_presentForced = true;
}

void SdlMachine::closeWindow()
{
    if (!m_window)
        return;
    SDL_CaptureMouse(SDL_FALSE);
    // Kept for the next graphics mode, out of sight meanwhile.
    SDL_HideWindow(m_window->window);
    m_window->visible = false;
    m_pointer.setButtons(0);
    m_assembler.reset();
}

void SdlMachine::setVideoMode(uint8_t mode)
{
    m_mode = mode;
    if (mode == kGraphicsMode) {
        m_screen.fill(0);
        m_colours.loadStandardColours();
        openWindow();
    } else if (mode == kTextMode) {
        m_console.setColours(7, 0);
        m_console.clear();
        if (m_terminal)
            closeWindow();
        else
            openWindow();
    }
    // Shown at the next wait, once the program has drawn what it means to show.
    m_presentForced = true;
}

// --- Colour table ----------------------------------------------------------------

void SdlMachine::loadColours(const uint8_t* rgb, int first, int count)
{
    m_colours.load(rgb, first, count);
}

void SdlMachine::readColours(uint8_t* rgb) const { m_colours.read(rgb); }

void SdlMachine::setColour(int index, uint8_t red, uint8_t green, uint8_t blue)
{
    m_colours.set(index, red, green, blue);
}

void SdlMachine::waitRetrace()
{
    m_emptyPolls = 0;
    uint64_t now = microsecondsNow();
    waitUntil(tickStart(tickIndex(now) + 1));
}

// --- Mouse driver --------------------------------------------------------------------

bool SdlMachine::mouseReset()
{
    // A pointing device needs a display; without one there is no driver, and
    // nothing on the display has been touched.
    if (!startVideo())
        return false;
    m_pointer.reset();
    return true;
}

void SdlMachine::mouseShowPointer() { m_pointer.show(); }

void SdlMachine::mouseHidePointer() { m_pointer.hide(); }

void SdlMachine::mouseState(uint16_t& x, uint16_t& y, uint16_t& buttons)
{
    if (!m_pointer.isReset()) {
        x = 0;
        y = 0;
        buttons = 0;
        return;
    }
    x = m_pointer.x();
    y = m_pointer.y();
    buttons = m_pointer.readButtons();
}

void SdlMachine::mouseMotion(int16_t& dx, int16_t& dy)
{
    if (!m_pointer.isReset()) {
        dx = 0;
        dy = 0;
        return;
    }
    m_pointer.takeMotion(dx, dy);
}

// --- Devices and keyboard ---------------------------------------------------------------

void SdlMachine::pollDevices()
{
    m_pointer.pressesSeen();
    int events = serviceDevices();
    if (events > 0 || !m_keys.empty()) {
        m_emptyPolls = 0;
        return;
    }
    // A program polling with nothing happening rests in the event wait: until
    // the next picture is due when something is to be shown, else until an
    // event or a signal comes (the program's timing goes through wait and
    // waitRetrace, never through polls).
    if (++m_emptyPolls < kEmptyPollsBeforeRest)
        return;
    uint64_t now = microsecondsNow();
    uint64_t restFor = kForever;
    if (m_window && pictureChanged())
        restFor = untilNextPicture(now);
    if (m_assembler.waiting())
        restFor = std::min<uint64_t>(restFor, KeyAssembler::kPairingMilliseconds * 1000ULL);
    rest(restFor);
    // What the rest brought in is news the program has not read yet: it
    // gets its polls before the next rest, or a click's release would wait
    // for whatever event came next.
    if (serviceDevices() > 0 || !m_keys.empty())
        m_emptyPolls = 0;
}

bool SdlMachine::keyWaiting() { return !m_keys.empty(); }

uint16_t SdlMachine::readKey() { return m_keys.take(); }

bool SdlMachine::takeCloseRequest()
{
    const bool requested = m_closeRequested;
    m_closeRequested = false;
    return requested;
}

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

int SdlMachine::serviceDevices()
{
    if (SignalRequests::take() > 0)
        m_closeRequested = true;
    int events = takeEvents();
    if (m_videoReady)
        m_assembler.settle(SDL_GetTicks());
    while (m_assembler.hasCodes())
        m_keys.push(m_assembler.takeCode());
    flushTerminal();
    presentIfDue();
    return events;
}

int SdlMachine::takeEvents()
{
    if (!m_videoReady)
        return 0;
    int count = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handleEvent(event);
        ++count;
    }
    return count;
}

void SdlMachine::handleEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // Closing the window also ends in a quit event: one request for both.
        m_closeRequested = true;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            m_closeRequested = true;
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
                m_pointer.release(1);
            if ((global & SDL_BUTTON_RMASK) == 0)
                m_pointer.release(2);
            break;
        }
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
            break;
        default:
            // Shown, exposed, resized: show the whole picture again.
            m_presentForced = true;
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
            m_pointer.press(bit);
            // Keep receiving the mouse while a button is down, so a release
            // outside the window is seen.
            SDL_CaptureMouse(SDL_TRUE);
        } else {
            m_pointer.release(bit);
            if (m_pointer.buttonsHeld() == 0)
                SDL_CaptureMouse(SDL_FALSE);
        }
        break;
    }
    case SDL_KEYDOWN: {
        const SDL_Keysym& key = event.key.keysym;
        bool alt = (key.mod & KMOD_ALT) != 0;
        bool ctrl = (key.mod & KMOD_CTRL) != 0;
        if ((key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER) && alt && !ctrl) {
            if (event.key.repeat == 0)
                toggleFullScreen();
            break;
        }
        if (key.scancode == SDL_SCANCODE_F5 && ctrl && !alt) {
            if (event.key.repeat == 0)
                saveScreenshot();
            break;
        }
        KeyStroke stroke;
        stroke.scancode = key.scancode;
        stroke.keycode = key.sym;
        stroke.modifiers = modifiersOf(key.mod);
        m_assembler.keyDown(stroke, event.key.timestamp);
        break;
    }
    case SDL_TEXTINPUT:
        m_assembler.text(event.text.text, event.text.timestamp);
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
    if (ww <= 0 || wh <= 0)
        return;
    // Window coordinates to output pixels (they differ on high-density displays).
    double ox = (windowX + 0.5) * ow / ww;
    double oy = (windowY + 0.5) * oh / wh;
    int x = 0;
    int y = 0;
    PictureLayout::pixelAt(PictureLayout::fit(ow, oh), ox, oy, kScreenWidth, kScreenHeight, x, y);
    m_pointer.moveToScreenPixel(x, y);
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
    m_presentForced = true;
}

void SdlMachine::forgetModifiers()
{
    // The Alt of Alt+Enter, or of a switch to another window, is released
    // where this window does not see it; none stays held here.
    SDL_SetModState(KMOD_NONE);
    m_assembler.reset();
}

void SdlMachine::saveScreenshot()
{
    std::filesystem::path path = m_screenshots.next();
    if (path.empty()) {
        std::fprintf(stderr, "bitpaint: no free screenshot name left\n");
        return;
    }
    bool written = false;
    if (m_mode == kGraphicsMode) {
        written = writeIndexedPng(path.string(), m_screen.data(), kScreenWidth, kScreenHeight, m_colours.data());
    } else if (windowShowsConsole()) {
        renderConsole(m_console, m_consoleRgb.data());
        written = writeRgbPng(path.string(), m_consoleRgb.data(), kConsolePixelWidth, kConsolePixelHeight);
    } else {
        return;
    }
    if (written)
        std::fprintf(stderr, "bitpaint: screenshot saved as %s\n", path.filename().c_str());
    else
        std::fprintf(stderr, "bitpaint: cannot write the screenshot %s\n", path.filename().c_str());
}

// --- Time -----------------------------------------------------------------------------------

uint64_t SdlMachine::microsecondsNow() const { return (steadyNanoseconds() - m_startNanoseconds) / 1000; }

uint64_t SdlMachine::tickIndex(uint64_t microseconds) const { return microseconds * kRetraceHz / 1000000; }

uint64_t SdlMachine::tickStart(uint64_t index) const { return (index * 1000000 + kRetraceHz - 1) / kRetraceHz; }

uint64_t SdlMachine::untilNextPicture(uint64_t now) const
{
    return std::max<uint64_t>(tickStart(m_lastPresentTick + 1), now + 1000) - now;
}

void SdlMachine::wait(uint32_t microseconds)
{
    m_emptyPolls = 0;
    waitUntil(microsecondsNow() + microseconds);
}

void SdlMachine::waitUntil(uint64_t deadline)
{
    // The window stays alive through long waits: events are taken in and
    // pictures shown while the time passes.
    for (;;) {
        uint64_t now = microsecondsNow();
        if (now >= deadline)
            return;
        serviceDevices();
        // A close request cuts the wait short: the user who closes the window
        // during a long animation frame is answered at once.
        if (m_closeRequested)
            return;
        now = microsecondsNow();
        if (now >= deadline)
            return;
        uint64_t restFor = deadline - now;
        if (m_window && pictureChanged())
            restFor = std::min(restFor, untilNextPicture(now));
        rest(restFor);
    }
}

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

bool SdlMachine::showsAPicture() const { return m_mode == kGraphicsMode || windowShowsConsole(); }

bool SdlMachine::pictureChanged() const
{
    if (!showsAPicture())
        return false;
    if (m_presentForced || m_mode != m_shownMode || !m_window->visible)
        return true;
    bool pointer = m_pointer.visible();
    if (pointer != m_shownPointer)
        return true;
    if (pointer && (m_pointer.screenX() != m_shownPointerX || m_pointer.screenY() != m_shownPointerY))
        return true;
    if (m_mode == kGraphicsMode)
        return m_screen != m_shownScreen || m_colours.entries() != m_shownColours;
    return m_consoleChanged;
}

void SdlMachine::presentIfDue()
{
    if (!m_window)
        return;
    // At most one picture per display frame.
    uint64_t tick = tickIndex(microsecondsNow());
    if (tick <= m_lastPresentTick && m_shownMode != 0xFF)
        return;
    if (!pictureChanged())
        return;
    present();
    m_lastPresentTick = tick;
}

void SdlMachine::presentNow()
{
    if (m_window && pictureChanged())
        present();
}

void SdlMachine::present()
{
    const bool graphics = m_mode == kGraphicsMode;
    const int sourceWidth = graphics ? kScreenWidth : kConsolePixelWidth;
    const int sourceHeight = graphics ? kScreenHeight : kConsolePixelHeight;
    const int xScale = graphics ? 1 : 2;
    const bool pointer = m_pointer.visible();
    const int pointerX = graphics ? m_pointer.screenX() : m_pointer.x();
    const int pointerY = graphics ? m_pointer.screenY() : m_pointer.y();
    const bool moved = pointer != m_shownPointer || m_pointer.screenX() != m_shownPointerX ||
                       m_pointer.screenY() != m_shownPointerY;
    bool whole = m_presentForced || !m_window->visible || m_mode != m_shownMode || sourceWidth != m_scaledSourceWidth;

    // The parts of the picture to show again: what changed on the screen,
    // where the pointer was and where it is now.
    std::array<Rect, 3> parts {};
    int count = 0;
    if (graphics) {
        const auto lut = FrameConverter::lookup(m_colours);
        if (!whole && m_colours.entries() != m_shownColours)
            whole = true;
        if (whole) {
            FrameConverter::convert(m_screen.data(), m_colours, m_frame.data());
        } else {
            const Rect changed = ChangedArea::between(m_screen.data(), m_shownScreen.data(), kScreenWidth, kScreenHeight);
            const Rect before = ChangedArea::clip(PointerArrow::bounds(m_shownPointerX, m_shownPointerY), kScreenWidth, kScreenHeight);
            const Rect now = ChangedArea::clip(PointerArrow::bounds(pointerX, pointerY), kScreenWidth, kScreenHeight);
            if (!ChangedArea::empty(changed))
                parts[count++] = changed;
            if (m_shownPointer && moved && !ChangedArea::empty(before))
                parts[count++] = before;
            if (pointer && (moved || ChangedArea::overlap(changed, now)) && !ChangedArea::empty(now))
                parts[count++] = now;
            for (int i = 0; i < count; ++i)
                FrameConverter::convert(m_screen.data(), lut, m_frame.data(), parts[static_cast<std::size_t>(i)]);
        }
        if (pointer)
            PointerArrow::draw(m_frame.data(), kScreenWidth, kScreenHeight, pointerX, pointerY);
        m_shownScreen = m_screen;
        m_shownColours = m_colours.entries();
    } else {
        renderConsole(m_console, m_consoleRgb.data());
        for (std::size_t i = 0; i < m_frame.size(); ++i) {
            const uint8_t* p = &m_consoleRgb[i * 3];
            m_frame[i] = 0xFF000000U | (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
        }
        if (pointer)
            PointerArrow::draw(m_frame.data(), kConsolePixelWidth, kConsolePixelHeight, pointerX, pointerY, xScale);
        m_consoleChanged = false;
        whole = true;
    }
    if (whole) {
        parts[0] = Rect { 0, 0, sourceWidth, sourceHeight };
        count = 1;
    }
    m_shownMode = m_mode;
    m_shownPointer = pointer;
    m_shownPointerX = m_pointer.screenX();
    m_shownPointerY = m_pointer.screenY();
    m_presentForced = false;
    presentInWindow(parts.data(), count, whole, sourceWidth);
}

void SdlMachine::presentInWindow(const Rect* parts, int count, bool whole, int sourceWidth)
{
    Window& w = *m_window;
    const int sourceHeight = sourceWidth == kScreenWidth ? kScreenHeight : kConsolePixelHeight;
    if (w.renderer != nullptr) {
        // The renderer draws whole pictures; only the changed parts are uploaded.
        SDL_Texture* texture = sourceWidth == kScreenWidth ? w.picture : w.console;
        for (int i = 0; i < count; ++i) {
            const Rect& p = parts[i];
            SDL_Rect area { p.x, p.y, p.width, p.height };
            const uint32_t* first = m_frame.data() + static_cast<std::size_t>(p.y) * static_cast<std::size_t>(sourceWidth) + static_cast<std::size_t>(p.x);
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

    // The framebuffer: the changed parts scaled straight into the window's
    // surface, and only their rectangles sent to the display.
    SDL_Surface* surface = SDL_GetWindowSurface(w.window);
    if (surface == nullptr) {
        m_presentForced = true;
        return;
    }
    const Rect target = PictureLayout::fit(surface->w, surface->h);
    if (!(target == m_scaler.target()) || sourceWidth != m_scaledSourceWidth) {
        m_scaler.setLayout(sourceWidth, sourceHeight, target);
        m_scaledSourceWidth = sourceWidth;
        whole = true;
        parts = nullptr;
    }
    const Rect all { 0, 0, sourceWidth, sourceHeight };
    if (whole) {
        parts = &all;
        count = 1;
    }
    const SDL_PixelFormat* format = surface->format;
    const bool direct = format->BytesPerPixel == 4 && format->Rmask == 0xFF0000U && format->Gmask == 0xFF00U &&
                        format->Bmask == 0xFFU;
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    if (whole)
        SDL_FillRect(surface, nullptr, SDL_MapRGB(format, 0, 0, 0));
    std::array<SDL_Rect, 3> shown {};
    int shownCount = 0;
    for (int i = 0; i < count && shownCount < static_cast<int>(shown.size()); ++i) {
        Rect out {};
        if (direct) {
            out = m_scaler.scale(m_frame.data(), parts[i], static_cast<uint32_t*>(surface->pixels), surface->pitch / 4);
        } else {
            // Another pixel layout: scaled into a picture of the window's
            // size, then converted into the surface.
            m_scaled.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
            out = m_scaler.scale(m_frame.data(), parts[i], m_scaled.data(), surface->w);
            if (out.width > 0 && out.height > 0) {
                const uint32_t* from = m_scaled.data() + static_cast<std::size_t>(out.y) * static_cast<std::size_t>(surface->w) + static_cast<std::size_t>(out.x);
                auto* to = static_cast<uint8_t*>(surface->pixels) + static_cast<std::size_t>(out.y) * static_cast<std::size_t>(surface->pitch) + static_cast<std::size_t>(out.x) * format->BytesPerPixel;
                SDL_ConvertPixels(out.width, out.height, SDL_PIXELFORMAT_ARGB8888, from, surface->w * 4, format->format, to, surface->pitch);
            }
        }
        if (out.width > 0 && out.height > 0)
            shown[static_cast<std::size_t>(shownCount++)] = SDL_Rect { out.x, out.y, out.width, out.height };
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    if (!w.visible) {
        SDL_ShowWindow(w.window);
        w.visible = true;
        // Mapping the window may have given it a new surface.
        if (SDL_GetWindowSurface(w.window) != surface) {
            m_presentForced = true;
            return;
        }
    }
    if (whole)
        SDL_UpdateWindowSurface(w.window);
    else if (shownCount > 0)
        SDL_UpdateWindowSurfaceRects(w.window, shown.data(), shownCount);
}

// --- Text console and standard output -----------------------------------------------------------

void SdlMachine::flushTerminal()
{
    // Mode 3 is the terminal itself: it shows the console as it stands.
    if (!m_terminal || m_mode != kTextMode || !m_terminalStale)
        return;
    m_terminalStale = false;
    writeAll(STDOUT_FILENO, AnsiConsole::image(m_console));
}

void SdlMachine::writeStandardOutput(std::string_view text)
{
    flushTerminal();
    writeAll(STDOUT_FILENO, text);
}

}  // namespace bp::platform
