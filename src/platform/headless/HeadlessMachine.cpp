/*
 * Stands in for a real machine by playing input steps against a simulated clock. The scripting
 * calls queue steps; pollDevices takes one per call, turning to m_source and then to idling or an
 * exception when the queue is empty, and changes the pointer, buttons, keys, clock or close
 * request. The mouse and keyboard calls read that state, so a step shows up only after its poll.
 * Along the way modes, colour loads, titles, rests and, if asked for, presented pictures are
 * recorded for later inspection.
 */
#include "platform/headless/HeadlessMachine.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "platform/ConsoleRenderer.h"
#include "platform/PngWriter.h"
#include "platform/UsKeyboard.h"

namespace bp::platform {

namespace {

// Motion too large for the driver's 16 bits saturates instead of wrapping to the other sign: 40000
// becomes 32767.
int16_t clampToInt16(int value)
{
    return static_cast<int16_t>(std::clamp(value, static_cast<int>(std::numeric_limits<int16_t>::min()),
                                           static_cast<int>(std::numeric_limits<int16_t>::max())));
}

}  // namespace

HeadlessMachine::HeadlessMachine()
    : HeadlessMachine(Options {})
{
}

HeadlessMachine::HeadlessMachine(Options options)
    : m_options(options)
    , m_video(options.initialVideoMode)
{
}

// --- Script ------------------------------------------------------------------

HeadlessMachine& HeadlessMachine::moveTo(int x, int y)
{
    m_script.push_back(InputStep { InputStep::Kind::MoveTo, x, y, 0 });
    return *this;
}

HeadlessMachine& HeadlessMachine::press(uint16_t buttons)
{
    m_script.push_back(InputStep { InputStep::Kind::Press, 0, 0, buttons });
    return *this;
}

HeadlessMachine& HeadlessMachine::release(uint16_t buttons)
{
    m_script.push_back(InputStep { InputStep::Kind::Release, 0, 0, buttons });
    return *this;
}

HeadlessMachine& HeadlessMachine::releaseAt(int x, int y, uint16_t buttons)
{
    // One step, so the program sees the new position and the released button in the same poll;
    // moveTo followed by release would take two.
    m_script.push_back(InputStep { InputStep::Kind::ReleaseAt, x, y, buttons });
    return *this;
}

HeadlessMachine& HeadlessMachine::key(uint16_t code, uint8_t shiftFlags)
{
    m_script.push_back(InputStep { InputStep::Kind::Key, 0, 0, code, shiftFlags });
    return *this;
}

HeadlessMachine& HeadlessMachine::holdKeys(uint8_t shiftFlags)
{
    m_script.push_back(InputStep { InputStep::Kind::HoldKeys, 0, 0, 0, shiftFlags });
    return *this;
}

HeadlessMachine& HeadlessMachine::idle(int polls)
{
    // One step is queued for each poll; a count of zero or less queues nothing.
    for (int i = 0; i < polls; ++i)
        m_script.push_back(InputStep {});
    return *this;
}

HeadlessMachine& HeadlessMachine::rest()
{
    m_script.push_back(InputStep { InputStep::Kind::Rest, 0, 0, 0 });
    return *this;
}

HeadlessMachine& HeadlessMachine::closeRequest()
{
    InputStep step;
    step.kind = InputStep::Kind::CloseRequest;
    m_script.push_back(step);
    return *this;
}

HeadlessMachine& HeadlessMachine::click(int x, int y, uint16_t buttons)
{
    // Takes three polls, so the program can see the pointer arrive before the button goes down and
    // see it held before it goes up.
    return moveTo(x, y).press(buttons).release(buttons);
}

HeadlessMachine& HeadlessMachine::type(std::string_view text)
{
    // Each character costs one poll. The exception comes at the first character without a key, and
    // those before it stay queued.
    for (char c : text) {
        uint16_t code = usKeyCode(c);
        if (code == 0)
            throw std::invalid_argument(std::string("no key types the character '") + c + "'");
        key(code);
    }
    return *this;
}

// --- Inspection ----------------------------------------------------------------

bool HeadlessMachine::savePicture(const std::string& path) const
{
    // In any other mode the picture is drawn from the text console, whatever the screen memory
    // holds.
    if (m_video.mode() == Machine::kGraphicsMode)
        return writeIndexedPng(path, m_video.screen().data(), kScreenWidth, kScreenHeight, m_video.colours().data());
    std::vector<uint8_t> rgb(static_cast<std::size_t>(kConsoleRgbBytes));
    renderConsole(m_video.console(), rgb.data());
    return writeRgbPng(path, rgb.data(), kConsolePixelWidth, kConsolePixelHeight);
}

// --- Video -------------------------------------------------------------------------

void HeadlessMachine::setVideoMode(uint8_t mode)
{
    m_video.setMode(mode);
    m_modeHistory.push_back(mode);
}

// --- Colour table --------------------------------------------------------------------

void HeadlessMachine::loadColours(const uint8_t* rgb, int first, int count)
{
    m_video.loadColours(rgb, first, count);
    recordColourLoad();
}

void HeadlessMachine::readColours(uint8_t* rgb) const { m_video.readColours(rgb); }

void HeadlessMachine::setColour(int index, uint8_t red, uint8_t green, uint8_t blue)
{
    m_video.setColour(index, red, green, blue);
    // Snapshots the whole table for a single colour, so setting 256 colours one by one adds 256
    // records.
    recordColourLoad();
}

void HeadlessMachine::present()
{
    if (!m_recordPresents || m_video.mode() != Machine::kGraphicsMode)
        return;
    const bool pointer = pointerVisible();
    // A picture equal to the last one recorded is dropped, so a still screen keeps the time it
    // first appeared. The position counts only while the pointer is visible, since moving a hidden
    // one changes nothing on screen.
    if (!m_presented.empty()) {
        const PresentedPicture& last = m_presented.back();
        if (last.screen == m_video.screen() && last.colours == m_video.colours().entries() &&
            last.pointerVisible == pointer && (!pointer || (last.pointerX == m_x && last.pointerY == m_y)))
            return;
    }
    m_presented.push_back(
        PresentedPicture { m_clock, m_video.screen(), m_video.colours().entries(), pointer, m_x, m_y });
}

bool HeadlessMachine::PresentedPicture::allBlack() const
{
    // Judged by the colours shown, not the indices: a full screen is black too once the table
    // entries it uses have faded to zero.
    for (uint8_t index : screen) {
        const uint8_t* rgb = &colours[static_cast<std::size_t>(index) * 3];
        if (rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0)
            return false;
    }
    return true;
}

void HeadlessMachine::waitRetrace()
{
    // Presented before the clock moves, so the picture carries the time at which the wait began.
    present();
    // Rounds up to the next multiple of the period, always moving on: with period P, both 2P and
    // 2P + 1 become 3P.
    m_clock = (m_clock / kRetracePeriodMicroseconds + 1) * kRetracePeriodMicroseconds;
    ++m_retraceWaits;
}

void HeadlessMachine::recordColourLoad()
{
    m_colourLoads.push_back(ColourLoad { m_clock, m_video.colours().entries() });
}

// --- Mouse driver ----------------------------------------------------------------------

bool HeadlessMachine::mouseReset()
{
    if (!m_options.mousePresent)
        return false;
    m_driverReset = true;
    // The pointer starts hidden, and one show brings the counter to 0.
    m_pointerCounter = -1;
    m_motionX = 0;
    m_motionY = 0;
    return true;
}

void HeadlessMachine::mouseShowPointer()
{
    // Shows stop at 0 but hides go on counting, so they nest: after two hides from 0 the counter
    // is -2 and two shows are needed.
    if (m_driverReset && m_pointerCounter < 0)
        ++m_pointerCounter;
}

void HeadlessMachine::mouseHidePointer()
{
    if (m_driverReset)
        --m_pointerCounter;
}

void HeadlessMachine::mouseState(uint16_t& x, uint16_t& y, uint16_t& buttons)
{
    if (!m_driverReset) {
        x = 0;
        y = 0;
        buttons = 0;
        return;
    }
    // Columns are reported in the driver's doubled units, rows as they are: pixel (100, 50) reads
    // as (200, 50).
    x = static_cast<uint16_t>(m_x * 2);
    y = static_cast<uint16_t>(m_y);
    buttons = m_buttons;
}

void HeadlessMachine::mouseMotion(int16_t& dx, int16_t& dy)
{
    if (!m_driverReset) {
        dx = 0;
        dy = 0;
        return;
    }
    dx = clampToInt16(m_motionX);
    dy = clampToInt16(m_motionY);
    // Each call reports the motion since the one before; whatever the clamping cut off is dropped,
    // not carried over.
    m_motionX = 0;
    m_motionY = 0;
}

// --- Devices and keyboard ---------------------------------------------------------------

void HeadlessMachine::pollDevices()
{
    ++m_polls;
    present();
    // The wakes asked for before this poll are its own.
    const std::optional<uint64_t> wakeAt = std::exchange(m_wakeAt, std::nullopt);
    InputStep step {};
    if (!m_script.empty()) {
        step = m_script.front();
        m_script.pop_front();
    } else if (m_source) {
        step = m_source();
    } else if (m_idleWhenExhausted) {
        // The poll still counted, presented the screen and used up the pending wake; only the
        // input is left out.
        return;
    } else {
        throw ScriptExhausted("input script exhausted after " + std::to_string(m_polls) + " polls");
    }
    switch (step.kind) {
    case InputStep::Kind::MoveTo:
        movePointer(step.x, step.y);
        break;
    case InputStep::Kind::ReleaseAt:
        movePointer(step.x, step.y);
        m_buttons = static_cast<uint16_t>(m_buttons & ~step.value);
        break;
    case InputStep::Kind::Press:
        m_buttons = static_cast<uint16_t>(m_buttons | step.value);
        break;
    case InputStep::Kind::Release:
        m_buttons = static_cast<uint16_t>(m_buttons & ~step.value);
        break;
    case InputStep::Kind::Key:
        m_keys.push(step.value);
        // The flags outlast this step, until another Key or HoldKeys step replaces them.
        m_shiftFlags = step.shiftFlags;
        break;
    case InputStep::Kind::Idle:
        break;
    case InputStep::Kind::Rest:
        m_rests.push_back(Rest { m_clock, wakeAt });
        // Resting jumps straight to the wake time. The maximum keeps the clock from running
        // backwards: at 5000 with a wake at 4000 it stays at 5000. With no wake asked for, time
        // stands still.
        if (wakeAt)
            m_clock = std::max(m_clock, *wakeAt);
        break;
    case InputStep::Kind::HoldKeys:
        m_shiftFlags = step.shiftFlags;
        break;
    case InputStep::Kind::CloseRequest:
        m_closeRequested = true;
        break;
    }
}

void HeadlessMachine::setWindowTitle(std::string_view title)
{
    m_title.assign(title);
    m_titles.push_back(m_title);
}

bool HeadlessMachine::takeCloseRequest()
{
    const bool requested = m_closeRequested;
    // Cleared on reading, so a request is reported once, and several made before the call merge
    // into one.
    m_closeRequested = false;
    return requested;
}

void HeadlessMachine::movePointer(int x, int y)
{
    // Clamped before the difference is taken, so pushing against an edge adds no motion: from x 10
    // to -5 the pointer stops at 0 and counts -20, not -30.
    x = std::clamp(x, 0, kScreenWidth - 1);
    y = std::clamp(y, 0, kScreenHeight - 1);
    // The driver counts horizontal motion in its 640-column space.
    m_motionX += (x - m_x) * 2;
    m_motionY += y - m_y;
    m_x = x;
    m_y = y;
}

bool HeadlessMachine::keyWaiting() { return !m_keys.empty(); }

uint16_t HeadlessMachine::readKey() { return m_keys.take(); }

void HeadlessMachine::wakeWithin(uint64_t microseconds)
{
    const uint64_t at = m_clock + microseconds;
    // The earliest request wins: at time 1000, asking for 500 and then 200 gives a wake at 1200.
    m_wakeAt = m_wakeAt ? std::min(*m_wakeAt, at) : at;
}

void HeadlessMachine::wait(uint32_t microseconds)
{
    // As in waitRetrace, the picture must be recorded before time passes, or it would be stamped
    // with the end of the wait.
    present();
    m_clock += microseconds;
}

}  // namespace bp::platform
