#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ColourTable.h"
#include "platform/Machine.h"
#include "platform/sdl/KeyAssembler.h"
#include "platform/sdl/PictureScaler.h"
#include "platform/sdl/PointerDriver.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/ScreenshotNames.h"

union SDL_Event;

namespace bp::platform {

// The machine on a desktop: mode 13h is a window showing the screen memory
// through the colour table as a 4:3 picture; mode 3 is the terminal the
// program was started from (or the window, when standard output is not a
// terminal). The window's mouse and keyboard feed the mouse driver and the
// keyboard buffer. Pictures are shown only where the program waits (a poll,
// a wait, a retrace), at most at the display's pace and only when something
// changed, and then only the part that changed; an idle program rests in the
// system's event wait until an event or a signal comes.
class SdlMachine final : public Machine {
public:
    // The mode reported at start when standard output is not a terminal: a
    // graphics mode, so the program's closing screen waits for a key.
    static constexpr uint8_t kStartGraphicsMode = 0x12;

    SdlMachine();
    ~SdlMachine() override;

    uint8_t videoMode() const override { return m_mode; }
    void setVideoMode(uint8_t mode) override;
    uint8_t* screenMemory() override { return m_screen.data(); }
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
    uint8_t shiftFlags() const override;
    void wait(uint32_t microseconds) override;
    uint64_t microsecondsNow() const override;
    TextConsole& console() override { return m_console; }
    void writeStandardOutput(std::string_view text) override;

    // For measurement: show what changed in the window at once, regardless
    // of the display's pace. The program never calls it.
    void presentNow();
    // For measurement: the pointer's tip to screen pixel (x, y).
    void movePointerToScreenPixel(int x, int y) { m_pointer.moveToScreenPixel(x, y); }
    RendererChoice::Kind rendererKind() const { return m_rendererKind; }

private:
    struct Window;

    bool startVideo();
    void openWindow();
    void closeWindow();
    bool windowShowsConsole() const;
    // Take in signals and window events, fill the keyboard buffer, mirror the
    // console to the terminal and show a picture when one is due. Returns the
    // number of window events taken in.
    int serviceDevices();
    int takeEvents();
    void handleEvent(const SDL_Event& event);
    void movePointer(int windowX, int windowY);
    void toggleFullScreen();
    void forgetModifiers();
    void saveScreenshot();
    // Sleep up to `microseconds` (kForever: no limit), waking early for a
    // window event or a signal.
    void rest(uint64_t microseconds);
    void outputSize(int& width, int& height) const;
    bool showsAPicture() const;
    bool pictureChanged() const;
    void presentIfDue();
    void present();
    void presentInWindow(const PictureScaler::Rect* parts, int count, bool whole, int sourceWidth);
    void flushTerminal();
    uint64_t tickIndex(uint64_t microseconds) const;
    uint64_t tickStart(uint64_t index) const;
    // From `now` until the next picture may be shown: at least a millisecond.
    uint64_t untilNextPicture(uint64_t now) const;
    void waitUntil(uint64_t deadline);

    bool m_terminal { false };
    uint8_t m_mode { kTextMode };
    std::array<uint8_t, kScreenBytes> m_screen {};
    ColourTable m_colours {};
    TextConsole m_console {};
    bool m_consoleChanged { true };
    bool m_terminalStale { false };

    PointerDriver m_pointer {};
    KeyAssembler m_assembler {};
    KeyBuffer m_keys {};
    bool m_closeRequested { false };
    int m_emptyPolls { 0 };

    bool m_videoTried { false };
    bool m_videoReady { false };
    RendererChoice::Kind m_rendererKind { RendererChoice::Kind::Software };
    std::unique_ptr<Window> m_window {};
    bool m_fullScreen { false };
    int m_windowedWidth { 0 };
    int m_windowedHeight { 0 };
    ScreenshotNames m_screenshots { "." };

    // What the window shows now, to present only when something differs.
    bool m_presentForced { true };
    uint8_t m_shownMode { 0xFF };
    std::array<uint8_t, kScreenBytes> m_shownScreen {};
    std::array<uint8_t, kColourTableBytes> m_shownColours {};
    bool m_shownPointer { false };
    int m_shownPointerX { -1 };
    int m_shownPointerY { -1 };
    uint64_t m_lastPresentTick { 0 };
    PictureScaler m_scaler {};
    int m_scaledSourceWidth { 0 };
    std::vector<uint32_t> m_frame {};
    std::vector<uint32_t> m_scaled {};  // for window surfaces of another pixel format
    std::vector<uint8_t> m_consoleRgb {};

    uint64_t m_startNanoseconds { 0 };
};

}  // namespace bp::platform
