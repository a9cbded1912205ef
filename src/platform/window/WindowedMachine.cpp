#include "platform/window/WindowedMachine.h"

#include <cstring>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/ConsoleRenderer.h"
#include "platform/PngWriter.h"
#include "platform/window/ChangedArea.h"
#include "platform/window/FrameConverter.h"
#include "platform/window/PointerArrow.h"

namespace bp::platform {

namespace {

constexpr uint64_t kRetraceHz = 70;
// Polls in a row that find nothing before the machine rests in the event wait.
constexpr int kEmptyPollsBeforeRest = 3;

uint64_t steadyNanoseconds()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

}  // namespace

WindowedMachine::WindowedMachine(bool consoleInTerminal)
    : m_consoleInTerminal(consoleInTerminal)
    , m_video(consoleInTerminal ? kTextMode : kStartGraphicsMode)
    , m_startNanoseconds(steadyNanoseconds())
{
    m_video.console().setChangeListener([this] {
        m_consoleChanged = true;
        m_consoleUnwritten = true;
    });
    m_frame.resize(static_cast<std::size_t>(kConsolePixelWidth) * kConsolePixelHeight);
    m_consoleRgb.resize(static_cast<std::size_t>(kConsoleRgbBytes));
}

// --- Video -------------------------------------------------------------------

void WindowedMachine::setVideoMode(uint8_t mode)
{
    m_video.setMode(mode);
    if (mode == kGraphicsMode) {
        showWindow();
    } else if (mode == kTextMode) {
        if (m_consoleInTerminal) {
            if (hasWindow()) {
                hideWindow();
                m_pointer.setButtons(0);
                m_assembler.reset();
            }
        } else {
            showWindow();
        }
    }
    // Shown at the next wait, once the program has drawn what it means to show.
    m_presentForced = true;
}

bool WindowedMachine::takeConsoleUnwritten()
{
    const bool unwritten = m_consoleUnwritten;
    m_consoleUnwritten = false;
    return unwritten;
}

// --- Colour table ----------------------------------------------------------------

void WindowedMachine::loadColours(const uint8_t* rgb, int first, int count) { m_video.loadColours(rgb, first, count); }

void WindowedMachine::readColours(uint8_t* rgb) const { m_video.readColours(rgb); }

void WindowedMachine::setColour(int index, uint8_t red, uint8_t green, uint8_t blue)
{
    m_video.setColour(index, red, green, blue);
}

void WindowedMachine::waitRetrace()
{
    programRan();
    m_emptyPolls = 0;
    uint64_t now = microsecondsNow();
    waitUntil(tickStart(tickIndex(now) + 1));
}

// --- Mouse driver --------------------------------------------------------------------

bool WindowedMachine::mouseReset()
{
    // A pointing device needs a display; without one there is no driver, and
    // nothing on the display has been touched.
    if (!startDisplay())
        return false;
    m_pointer.reset();
    return true;
}

void WindowedMachine::mouseState(uint16_t& x, uint16_t& y, uint16_t& buttons)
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

void WindowedMachine::mouseMotion(int16_t& dx, int16_t& dy)
{
    if (!m_pointer.isReset()) {
        dx = 0;
        dy = 0;
        return;
    }
    m_pointer.takeMotion(dx, dy);
}

void WindowedMachine::pointerAt(int windowX, int windowY, int windowWidth, int windowHeight, int outputWidth,
                                int outputHeight)
{
    int x = 0;
    int y = 0;
    if (PictureLayout::pixelAtWindowPoint(windowX, windowY, windowWidth, windowHeight, outputWidth, outputHeight,
                                          kScreenWidth, kScreenHeight, x, y))
        m_pointer.moveToScreenPixel(x, y);
}

// --- Devices and keyboard ---------------------------------------------------------------

void WindowedMachine::pollDevices()
{
    programRan();
    m_pointer.pressesSeen();
    const std::optional<uint64_t> wakeAt = std::exchange(m_wakeAt, std::nullopt);
    const int events = pollInput();
    if (events > 0 || !m_keys.empty()) {
        m_emptyPolls = 0;
        return;
    }
    // A program polling with nothing happening rests in the event wait: until
    // the next picture is due when something is to be shown, else until an
    // event or a close request comes (the program's timing goes through wait
    // and waitRetrace, never through polls).
    if (++m_emptyPolls < kEmptyPollsBeforeRest)
        return;
    uint64_t now = microsecondsNow();
    uint64_t restFor = kForever;
    if (hasWindow() && pictureChanged())
        restFor = untilNextPicture(now);
    if (m_assembler.waiting())
        restFor = std::min<uint64_t>(restFor, KeyAssembler::kPairingMilliseconds * 1000ULL);
    // A wake asked for comes in whole milliseconds, late rather than early:
    // backends rest in milliseconds, and a rest that ended a fraction early
    // would wake the program twice for one step of cycling colours.
    if (wakeAt)
        restFor = std::min<uint64_t>(restFor, *wakeAt > now ? (*wakeAt - now + 999) / 1000 * 1000 : 0);
    rest(restFor);
    // What the rest brought in is news the program has not read yet: it
    // gets its polls before the next rest, or a click's release would wait
    // for whatever event came next.
    if (pollInput() > 0 || !m_keys.empty())
        m_emptyPolls = 0;
}

int WindowedMachine::pollInput()
{
    const int events = takeInput();
    // News is shown with the program's answer to it: the picture waits for
    // the next poll, once, so that a move that makes the program draw costs
    // one picture and one wakeup, not a picture now and another at the next
    // display frame.
    if (events > 0 && !m_pictureHeld) {
        m_pictureHeld = true;
        return events;
    }
    m_pictureHeld = false;
    presentIfDue();
    return events;
}

bool WindowedMachine::takeCloseRequest()
{
    const bool requested = m_closeRequested;
    m_closeRequested = false;
    return requested;
}

int WindowedMachine::takeInput()
{
    int events = takeEvents();
    while (m_assembler.hasCodes())
        m_keys.push(m_assembler.takeCode());
    return events;
}

void WindowedMachine::saveScreenshot()
{
    std::filesystem::path path = m_screenshots.next();
    if (path.empty()) {
        std::fprintf(stderr, "bitpaint: no free screenshot name left\n");
        return;
    }
    bool written = false;
    if (m_video.mode() == kGraphicsMode) {
        written = writeIndexedPng(path.string(), m_video.screen().data(), kScreenWidth, kScreenHeight,
                                  m_video.colours().data());
    } else if (windowShowsConsole()) {
        renderConsole(m_video.console(), m_consoleRgb.data());
        written = writeRgbPng(path.string(), m_consoleRgb.data(), kConsolePixelWidth, kConsolePixelHeight);
    } else {
        return;
    }
    // The folder is named: it is the one the program works in, which is not
    // always the one it was started from.
    const std::string folder = ScreenshotNames::folderForPeople(path.parent_path(), std::getenv("HOME"));
    if (written)
        std::fprintf(stderr, "bitpaint: screenshot saved as %s in %s\n", path.filename().c_str(), folder.c_str());
    else
        std::fprintf(stderr, "bitpaint: cannot write the screenshot %s in %s\n", path.filename().c_str(),
                     folder.c_str());
}

// --- Time -----------------------------------------------------------------------------------

uint64_t WindowedMachine::microsecondsNow() const { return (steadyNanoseconds() - m_startNanoseconds) / 1000; }

uint64_t WindowedMachine::tickIndex(uint64_t microseconds) const { return microseconds * kRetraceHz / 1000000; }

uint64_t WindowedMachine::tickStart(uint64_t index) const
{
    return (index * 1000000 + kRetraceHz - 1) / kRetraceHz;
}

uint64_t WindowedMachine::untilNextPicture(uint64_t now) const
{
    return std::max<uint64_t>(tickStart(m_lastPresentTick + 1), now + 1000) - now;
}

void WindowedMachine::wait(uint32_t microseconds)
{
    programRan();
    m_emptyPolls = 0;
    waitUntil(microsecondsNow() + microseconds);
}

void WindowedMachine::wakeWithin(uint64_t microseconds)
{
    const uint64_t at = microsecondsNow() + microseconds;
    m_wakeAt = m_wakeAt ? std::min(*m_wakeAt, at) : at;
}

void WindowedMachine::waitUntil(uint64_t deadline)
{
    // The window stays alive through long waits: events are taken in and
    // pictures shown while the time passes.
    for (;;) {
        uint64_t now = microsecondsNow();
        if (now >= deadline)
            return;
        takeInput();
        presentIfDue();
        // A close request cuts the wait short: the user who closes the window
        // during a long animation frame is answered at once.
        if (m_closeRequested)
            return;
        now = microsecondsNow();
        if (now >= deadline)
            return;
        uint64_t restFor = deadline - now;
        if (hasWindow() && pictureChanged())
            restFor = std::min(restFor, untilNextPicture(now));
        rest(restFor);
    }
}

// --- Presenting -------------------------------------------------------------------------------

bool WindowedMachine::showsAPicture() const { return m_video.mode() == kGraphicsMode || windowShowsConsole(); }

bool WindowedMachine::pictureChanged() const
{
    if (!showsAPicture())
        return false;
    if (m_presentForced || m_video.mode() != m_shownMode || !windowVisible())
        return true;
    const bool pointer = pointerInPicture();
    if (pointer != m_shownPointer)
        return true;
    if (pointer && (m_pointer.screenX() != m_shownPointerX || m_pointer.screenY() != m_shownPointerY))
        return true;
    if (m_video.mode() == kGraphicsMode)
        return screenDiffers();
    return m_consoleChanged;
}

bool WindowedMachine::screenDiffers() const
{
    // memcmp rather than the arrays' own comparison, which goes byte by byte
    // in WebAssembly (memcmp goes a word at a time on aligned memory): this
    // runs at every poll.
    if (m_screenDiffers < 0)
        m_screenDiffers
            = std::memcmp(m_video.screen().data(), m_shownScreen.data(), kScreenBytes) != 0 ||
                      std::memcmp(m_video.colours().entries().data(), m_shownColours.data(), kColourTableBytes) != 0
                  ? 1
                  : 0;
    return m_screenDiffers != 0;
}

void WindowedMachine::presentIfDue()
{
    if (!hasWindow())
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

void WindowedMachine::presentNow()
{
    programRan();
    if (hasWindow() && pictureChanged())
        present();
}

void WindowedMachine::present()
{
    const bool graphics = m_video.mode() == kGraphicsMode;
    const int sourceWidth = graphics ? kScreenWidth : kConsolePixelWidth;
    const int sourceHeight = graphics ? kScreenHeight : kConsolePixelHeight;
    const int xScale = graphics ? 1 : 2;
    const bool pointer = pointerInPicture();
    const int pointerX = graphics ? m_pointer.screenX() : m_pointer.x();
    const int pointerY = graphics ? m_pointer.screenY() : m_pointer.y();
    const bool moved = pointer != m_shownPointer || m_pointer.screenX() != m_shownPointerX ||
                       m_pointer.screenY() != m_shownPointerY;
    bool whole = m_presentForced || !windowVisible() || m_video.mode() != m_shownMode;

    // The parts of the picture to show again: what changed on the screen,
    // where the pointer was and where it is now.
    std::array<Rect, 3> parts {};
    int count = 0;
    const bool indexed = graphics && showsIndexedPictures();
    bool coloursChanged = whole;
    if (graphics) {
        if (whole) {
            // The colour table's pixels, kept for the small presents that
            // follow until it changes.
            m_shownLookup = FrameConverter::lookup(m_video.colours());
            if (!indexed)
                FrameConverter::convert(m_video.screen().data(), m_shownLookup, m_frame.data());
            m_shownScreen = m_video.screen();
            m_shownColours = m_video.colours().entries();
        } else {
            Rect changed = ChangedArea::between(m_video.screen().data(), m_shownScreen.data(), kScreenWidth, kScreenHeight);
            // Entries of the colour table that changed (colours cycling, a
            // colour edited) show again only where the screen holds them.
            if (m_video.colours().entries() != m_shownColours) {
                std::array<bool, ColourTable::kEntries> recoloured {};
                const auto& colours = m_video.colours().entries();
                for (std::size_t i = 0; i < recoloured.size(); ++i)
                    recoloured[i] = std::memcmp(&colours[3 * i], &m_shownColours[3 * i], 3) != 0;
                changed = ChangedArea::unite(changed, ChangedArea::ofColours(m_video.screen().data(), kScreenWidth,
                                                                             kScreenHeight, recoloured));
                m_shownLookup = FrameConverter::lookup(m_video.colours());
                m_shownColours = colours;
                coloursChanged = true;
            }
            const Rect before = ChangedArea::clip(PointerArrow::bounds(m_shownPointerX, m_shownPointerY), kScreenWidth, kScreenHeight);
            const Rect now = ChangedArea::clip(PointerArrow::bounds(pointerX, pointerY), kScreenWidth, kScreenHeight);
            if (!ChangedArea::empty(changed))
                parts[count++] = changed;
            const bool showBefore = m_shownPointer && moved && !ChangedArea::empty(before);
            const bool showNow = pointer && (moved || ChangedArea::overlap(changed, now)) && !ChangedArea::empty(now);
            // A pointer moved by a few pixels: where it was and where it is
            // go to the window as one part.
            if (showBefore && showNow && ChangedArea::overlap(before, now)) {
                parts[count++] = ChangedArea::unite(before, now);
            } else {
                if (showBefore)
                    parts[count++] = before;
                if (showNow)
                    parts[count++] = now;
            }
            for (int i = 0; i < count && !indexed; ++i)
                FrameConverter::convert(m_video.screen().data(), m_shownLookup, m_frame.data(), parts[static_cast<std::size_t>(i)]);
            // Only the rows that changed differ from what is shown.
            if (!ChangedArea::empty(changed)) {
                const auto first = static_cast<std::size_t>(changed.y) * kScreenWidth;
                const auto bytes = static_cast<std::size_t>(changed.height) * kScreenWidth;
                std::memcpy(m_shownScreen.data() + first, m_video.screen().data() + first, bytes);
            }
        }
        if (pointer && !indexed)
            PointerArrow::draw(m_frame.data(), kScreenWidth, kScreenHeight, pointerX, pointerY);
    } else {
        renderConsole(m_video.console(), m_consoleRgb.data());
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
    m_shownMode = m_video.mode();
    m_shownPointer = pointer;
    m_shownPointerX = m_pointer.screenX();
    m_shownPointerY = m_pointer.screenY();
    m_presentForced = false;
    // The screen and the colours shown are the program's now.
    if (graphics)
        m_screenDiffers = 0;
    // A backend that looks the colours up itself takes new colours even
    // where the screen does not show them: it shows them when it does.
    if (indexed) {
        if (count > 0 || coloursChanged)
            showIndexedPicture(m_video.screen().data(), m_shownLookup.data(), coloursChanged, parts.data(), count,
                               whole, pointer, pointerX, pointerY);
        return;
    }
    // Colours changed that the screen does not show: nothing to show.
    if (count == 0)
        return;
    showPicture(m_frame.data(), sourceWidth, sourceHeight, parts.data(), count, whole);
}

}  // namespace bp::platform
