#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Machine.h"
#include "platform/VideoState.h"

namespace bp::platform {

// Thrown when the program polls for input after the script has run out, so a
// test fails instead of hanging in a modal loop.
class ScriptExhausted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One step of scripted input, consumed by one device poll (pollDevices).
struct InputStep {
    enum class Kind { MoveTo, Press, Release, Key, Idle, ReleaseAt, CloseRequest, HoldKeys, Rest };
    Kind kind { Kind::Idle };
    int x { 0 };           // MoveTo, ReleaseAt: screen pixel (0..319)
    int y { 0 };           // MoveTo, ReleaseAt: screen pixel (0..199)
    uint16_t value { 0 };  // Press/Release/ReleaseAt: button bits; Key: key code
    uint8_t shiftFlags { 0 };  // Key, HoldKeys: the shift keys held with it, from then on
};

// A machine with no display: input comes from a script, time from a virtual
// clock that waits advance without sleeping, and screen memory, colour table,
// text console and standard output are open to inspection.
class HeadlessMachine final : public Machine {
public:
    struct Options {
        uint8_t initialVideoMode { Machine::kTextMode };
        bool mousePresent { true };
    };

    HeadlessMachine();
    explicit HeadlessMachine(Options options);

    // --- Script (each call appends one step) ---------------------------------
    HeadlessMachine& moveTo(int x, int y);
    HeadlessMachine& press(uint16_t buttons = 1);
    HeadlessMachine& release(uint16_t buttons = 1);
    // Move to (x, y) and release in the same poll, as a hand that lets go of
    // the button while the mouse is still travelling.
    HeadlessMachine& releaseAt(int x, int y, uint16_t buttons = 1);
    // A key pressed with the shift keys `shiftFlags` (Machine::kLeftShift and
    // the others) held; they stay the machine's flags until the next key.
    HeadlessMachine& key(uint16_t code, uint8_t shiftFlags = 0);
    // The shift keys `shiftFlags` held from this poll on, until the next key
    // or the next holdKeys, as for a Shift+click: one poll.
    HeadlessMachine& holdKeys(uint8_t shiftFlags);
    HeadlessMachine& idle(int polls = 1);
    // A poll that finds nothing and rests as a window's does: until the wake
    // the program asked for before this poll (wakeWithin), the clock moving
    // there; with none asked, for good (the clock stays, and the rest is
    // recorded as endless).
    HeadlessMachine& rest();
    // A request to close the program, as the window's close button or a
    // termination signal makes it.
    HeadlessMachine& closeRequest();
    // Move, press, release at (x, y): three steps.
    HeadlessMachine& click(int x, int y, uint16_t buttons = 1);
    // Each character typed as its unshifted/shifted key code (letters, digits,
    // '.', space and common punctuation).
    HeadlessMachine& type(std::string_view text);
    std::size_t stepsLeft() const { return m_script.size(); }
    // Polls that found the script empty throw ScriptExhausted. Tests of loops
    // that should end by themselves can allow some idle polls at the end.
    void setIdleWhenExhausted(bool idle) { m_idleWhenExhausted = idle; }
    // Steps made as they are needed: once the script is empty, each poll takes
    // its step from `source` (a generator of endless input, which may throw to
    // end the run). An empty function leaves the script alone as the input.
    using StepSource = std::function<InputStep()>;
    void setStepSource(StepSource source) { m_source = std::move(source); }

    // --- Inspection ------------------------------------------------------------
    const uint8_t* screen() const { return m_video.screen().data(); }
    uint8_t pixel(int x, int y) const { return m_video.screen()[static_cast<std::size_t>(y * kScreenWidth + x)]; }
    const std::array<uint8_t, kColourTableBytes>& colours() const { return m_video.colours().entries(); }
    const std::string& standardOutput() const { return m_stdout; }
    int pointerCounter() const { return m_pointerCounter; }  // 0 = visible
    bool pointerVisible() const { return m_pointerCounter == 0; }
    int pointerX() const { return m_x; }  // screen pixels
    int pointerY() const { return m_y; }
    uint16_t buttonsDown() const { return m_buttons; }
    std::size_t keysBuffered() const { return m_keys.size(); }
    uint64_t pollCount() const { return m_polls; }
    // Each load of the colour table: when it happened and what it held after.
    struct ColourLoad {
        uint64_t microseconds { 0 };
        std::array<uint8_t, kColourTableBytes> table {};
    };
    const std::vector<ColourLoad>& colourLoads() const { return m_colourLoads; }
    void clearColourLoads() { m_colourLoads.clear(); }
    int retraceWaits() const { return m_retraceWaits; }
    // Each rest of the script: when it began and when the wake asked for
    // ended it (none: it would have lasted until the next event).
    struct Rest {
        uint64_t from { 0 };
        std::optional<uint64_t> until {};
    };
    const std::vector<Rest>& rests() const { return m_rests; }
    // The pictures a window would have shown: taken in mode 13h where the
    // window presents (each poll, wait and retrace wait), whenever the screen,
    // the colour table or the pointer differ from the picture before. Kept
    // only while recording is on.
    struct PresentedPicture {
        uint64_t microseconds { 0 };
        std::array<uint8_t, kScreenBytes> screen {};
        std::array<uint8_t, kColourTableBytes> colours {};
        bool pointerVisible { false };
        int pointerX { 0 };
        int pointerY { 0 };
        // Every pixel black through the colour table.
        bool allBlack() const;
    };
    void recordPresentedPictures(bool on) { m_recordPresents = on; }
    const std::vector<PresentedPicture>& presentedPictures() const { return m_presented; }
    void clearPresentedPictures() { m_presented.clear(); }
    const std::vector<uint8_t>& videoModeHistory() const { return m_modeHistory; }
    // The window title last set ("Bitpaint" until then), and every title set,
    // in order.
    const std::string& windowTitle() const { return m_title; }
    const std::vector<std::string>& windowTitles() const { return m_titles; }
    // Whether the machine was last told of unsaved changes, and every time it
    // was told, in order.
    bool unsavedChanges() const { return m_unsaved; }
    const std::vector<bool>& unsavedChangesTold() const { return m_unsavedTold; }
    // Every time the machine was told whether an entry field has the focus, in order.
    const std::vector<bool>& textEntryTold() const { return m_textEntryTold; }
    // Write the screen through the colour table as a 320x200 PNG.
    bool savePicture(const std::string& path) const;

    // --- Machine -----------------------------------------------------------------
    uint8_t videoMode() const override { return m_video.mode(); }
    void setVideoMode(uint8_t mode) override;
    uint8_t* screenMemory() override { return m_video.screen().data(); }
    void loadColours(const uint8_t* rgb, int first, int count) override;
    void readColours(uint8_t* rgb) const override;
    void setColour(int index, uint8_t red, uint8_t green, uint8_t blue) override;
    void waitRetrace() override;
    bool mouseReset() override;
    void mouseShowPointer() override;
    void mouseHidePointer() override;
    void mouseState(uint16_t& x, uint16_t& y, uint16_t& buttons) override;
    void mouseMotion(int16_t& dx, int16_t& dy) override;
    void pollDevices() override;
    bool keyWaiting() override;
    uint16_t readKey() override;
    bool takeCloseRequest() override;
    uint8_t shiftFlags() const override { return m_shiftFlags; }
    void setWindowTitle(std::string_view title) override;
    void setUnsavedChanges(bool unsaved) override
    {
        m_unsaved = unsaved;
        m_unsavedTold.push_back(unsaved);
    }
    void setTextEntryActive(bool active) override { m_textEntryTold.push_back(active); }
    void wait(uint32_t microseconds) override;
    void wakeWithin(uint64_t microseconds) override;
    uint64_t microsecondsNow() const override { return m_clock; }
    TextConsole& console() override { return m_video.console(); }
    void writeStandardOutput(std::string_view text) override { m_stdout.append(text); }

    static constexpr uint64_t kRetracePeriodMicroseconds = 1000000 / 70;

private:
    void recordColourLoad();
    void present();
    void movePointer(int x, int y);

    Options m_options {};
    VideoState m_video { Machine::kTextMode };
    std::vector<uint8_t> m_modeHistory {};
    std::vector<ColourLoad> m_colourLoads {};
    int m_retraceWaits { 0 };
    bool m_recordPresents { false };
    std::vector<PresentedPicture> m_presented {};
    std::string m_stdout {};
    std::string m_title { "Bitpaint" };
    std::vector<std::string> m_titles {};
    bool m_unsaved { false };
    std::vector<bool> m_unsavedTold {};
    std::vector<bool> m_textEntryTold {};

    std::deque<InputStep> m_script {};
    bool m_idleWhenExhausted { false };
    StepSource m_source {};
    uint64_t m_polls { 0 };
    KeyBuffer m_keys {};
    bool m_closeRequested { false };
    uint8_t m_shiftFlags { 0 };

    bool m_driverReset { false };
    int m_pointerCounter { -1 };
    int m_x { 0 };
    int m_y { 0 };
    uint16_t m_buttons { 0 };
    int m_motionX { 0 };
    int m_motionY { 0 };

    uint64_t m_clock { 0 };
    // When the next rest ends (wakeWithin), and the rests so far.
    std::optional<uint64_t> m_wakeAt {};
    std::vector<Rest> m_rests {};
};

}  // namespace bp::platform
