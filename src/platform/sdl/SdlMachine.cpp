#include "platform/sdl/SdlMachine.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <thread>

#include "platform/ConsoleRenderer.h"
#include "platform/PngWriter.h"
#include "platform/sdl/AnsiConsole.h"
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
// The longest rest while nothing is to be shown; events end it at once.
constexpr uint64_t kIdleRestMicroseconds = 50000;

uint64_t steadyNanoseconds()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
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

// The window and what draws into it; exists while a mode is shown in it.
struct SdlMachine::Window {
    SDL_Window* window { nullptr };
    SDL_Renderer* renderer { nullptr };
    SDL_Texture* picture { nullptr };  // 320x200, mode 13h
    SDL_Texture* console { nullptr };  // 640x200, the text console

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
    : m_terminal(::isatty(STDOUT_FILENO) == 1)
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
    // The machine turns signals into the program's Exit key itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Bitpaint");
    m_videoReady = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (m_videoReady) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!drivesADisplay(driver ? driver : "", std::getenv("SDL_VIDEODRIVER"))) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            m_videoReady = false;
        }
    }
    return m_videoReady;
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
    w->window = SDL_CreateWindow("Bitpaint", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w->window == nullptr) {
        std::fprintf(stderr, "bitpaint: cannot open a window: %s\n", SDL_GetError());
        return;
    }
    w->renderer = SDL_CreateRenderer(w->window, -1, 0);
    if (w->renderer == nullptr)
        w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_SOFTWARE);
    // After the renderer: making one may create the system's window anew,
    // which forgets the minimum size.
    SDL_SetWindowMinimumSize(w->window, 320, 240);
    if (w->renderer == nullptr) {
        std::fprintf(stderr, "bitpaint: cannot draw in the window: %s\n", SDL_GetError());
        return;
    }
    w->picture = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                   kScreenHeight);
    w->console = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   kConsolePixelWidth, kConsolePixelHeight);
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
    m_window.reset();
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
    m_presentForced = true;
    presentIfDue();
}

// --- Colour table ----------------------------------------------------------------

void SdlMachine::loadColours(const uint8_t* rgb, int first, int count)
{
    m_colours.load(rgb, first, count);
    presentIfDue();
}

void SdlMachine::readColours(uint8_t* rgb) const { m_colours.read(rgb); }

void SdlMachine::setColour(int index, uint8_t red, uint8_t green, uint8_t blue)
{
    m_colours.set(index, red, green, blue);
    presentIfDue();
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
    buttons = m_pointer.buttons();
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
    // the next picture is due when something is to be shown, else a while.
    if (++m_emptyPolls < kEmptyPollsBeforeRest)
        return;
    uint64_t now = microsecondsNow();
    uint64_t restFor = kIdleRestMicroseconds;
    if (m_window && pictureChanged())
        restFor = untilNextPicture(now);
    if (m_assembler.waiting())
        restFor = std::min<uint64_t>(restFor, KeyAssembler::kPairingMilliseconds * 1000ULL);
    rest(restFor);
    serviceDevices();
}

bool SdlMachine::keyWaiting() { return !m_keys.empty(); }

uint16_t SdlMachine::readKey() { return m_keys.take(); }

int SdlMachine::serviceDevices()
{
    m_exitRequests += SignalRequests::take();
    int events = takeEvents();
    if (m_videoReady)
        m_assembler.settle(SDL_GetTicks());
    while (m_assembler.hasCodes())
        m_keys.push(m_assembler.takeCode());
    // An exit request waits for room rather than being dropped.
    while (m_exitRequests > 0 && !m_keys.full()) {
        m_keys.push(kExitKey);
        --m_exitRequests;
    }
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
        // Closing the window also ends in a quit event; one request for both.
        if (m_exitRequests == 0)
            ++m_exitRequests;
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            ++m_exitRequests;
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
        default:
            // Shown, exposed, resized, moved: show the picture again.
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
    SDL_GetRendererOutputSize(m_window->renderer, &ow, &oh);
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
        now = microsecondsNow();
        if (now >= deadline)
            return;
        uint64_t restFor = deadline - now;
        if (m_window && pictureChanged())
            restFor = std::min(restFor, untilNextPicture(now));
        rest(std::min(restFor, kIdleRestMicroseconds));
    }
}

void SdlMachine::rest(uint64_t microseconds)
{
    if (microseconds == 0)
        return;
    if (!m_videoReady || microseconds < 1000) {
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(microseconds / 1000)) != 0)
        handleEvent(event);
}

// --- Presenting -------------------------------------------------------------------------------

bool SdlMachine::pictureChanged() const
{
    if (m_presentForced || m_mode != m_shownMode)
        return true;
    bool pointer = m_pointer.visible();
    if (pointer != m_shownPointer)
        return true;
    if (pointer && (m_pointer.screenX() != m_shownPointerX || m_pointer.screenY() != m_shownPointerY))
        return true;
    if (m_mode == kGraphicsMode)
        return m_screen != m_shownScreen || m_colours.entries() != m_shownColours;
    if (windowShowsConsole())
        return m_consoleChanged;
    return false;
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
    if (m_window)
        present();
}

void SdlMachine::present()
{
    Window& w = *m_window;
    SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
    SDL_RenderClear(w.renderer);
    int ow = 0;
    int oh = 0;
    SDL_GetRendererOutputSize(w.renderer, &ow, &oh);
    PictureLayout::Rect r = PictureLayout::fit(ow, oh);
    SDL_Rect target { r.x, r.y, r.width, r.height };
    bool pointer = m_pointer.visible();

    if (m_mode == kGraphicsMode && w.picture != nullptr) {
        if (pointer)
            FrameConverter::convert(m_screen.data(), m_colours, m_frame.data(), m_pointer.screenX(),
                                    m_pointer.screenY());
        else
            FrameConverter::convert(m_screen.data(), m_colours, m_frame.data());
        SDL_UpdateTexture(w.picture, nullptr, m_frame.data(), kScreenWidth * 4);
        SDL_RenderCopy(w.renderer, w.picture, nullptr, &target);
        m_shownScreen = m_screen;
        m_shownColours = m_colours.entries();
    } else if (windowShowsConsole() && w.console != nullptr) {
        renderConsole(m_console, m_consoleRgb.data());
        for (std::size_t i = 0; i < m_frame.size(); ++i) {
            const uint8_t* p = &m_consoleRgb[i * 3];
            m_frame[i] = 0xFF000000U | (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
        }
        if (pointer)
            PointerArrow::draw(m_frame.data(), kConsolePixelWidth, kConsolePixelHeight, m_pointer.x(), m_pointer.y(),
                               2);
        SDL_UpdateTexture(w.console, nullptr, m_frame.data(), kConsolePixelWidth * 4);
        SDL_RenderCopy(w.renderer, w.console, nullptr, &target);
        m_consoleChanged = false;
    }
    SDL_RenderPresent(w.renderer);
    m_shownMode = m_mode;
    m_shownPointer = pointer;
    m_shownPointerX = m_pointer.screenX();
    m_shownPointerY = m_pointer.screenY();
    m_presentForced = false;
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
