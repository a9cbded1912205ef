#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ColourTable.h"
#include "platform/KeyBuffer.h"
#include "platform/Machine.h"
#include "platform/TextConsole.h"
#include "platform/VideoState.h"
#include "platform/window/KeyAssembler.h"
#include "platform/window/PictureLayout.h"
#include "platform/window/PointerDriver.h"
#include "platform/window/ScreenshotNames.h"

namespace bp::platform {

// What every machine that shows the program in a window does, whatever draws
// the window: mode 13h is the screen memory shown through the colour table
// (with the driver's pointer over it), mode 3 the text console drawn as a
// 640x200 picture, unless the backend's terminal shows it. Keys and the mouse
// arrive from the backend's events and fill the keyboard buffer and the mouse
// driver. Pictures are shown only where the program waits (a poll, a wait, a
// retrace), at most at 70 a second and only when something changed, and then
// only the parts that changed; an idle program rests in the backend's event
// wait until an event or a close request comes.
//
// A backend implements the hooks below and feeds input through the protected
// calls; it never touches the screen, the colour table or the pointer's
// drawing itself.
class WindowedMachine : public Machine {
public:
    // The mode reported at start when the console has no terminal: a
    // graphics mode, so the program's closing screen waits for a key.
    static constexpr uint8_t kStartGraphicsMode = 0x12;

    uint8_t videoMode() const override { return m_video.mode(); }
    void setVideoMode(uint8_t mode) override;
    uint8_t* screenMemory() override { return m_video.screen().data(); }
    void loadColours(const uint8_t* rgb, int first, int count) override;
    void readColours(uint8_t* rgb) const override;
    void setColour(int index, uint8_t red, uint8_t green, uint8_t blue) override;
    void waitRetrace() override;
    bool mouseReset() override;
    void mouseShowPointer() override { m_pointer.show(); }
    void mouseHidePointer() override { m_pointer.hide(); }
    void mouseState(uint16_t& x, uint16_t& y, uint16_t& buttons) override;
    void mouseMotion(int16_t& dx, int16_t& dy) override;
    void pollDevices() override;
    bool keyWaiting() override { return !m_keys.empty(); }
    uint16_t readKey() override { return m_keys.take(); }
    bool takeCloseRequest() override;
    void wait(uint32_t microseconds) override;
    void wakeWithin(uint64_t microseconds) override;
    uint64_t microsecondsNow() const override;
    TextConsole& console() override { return m_video.console(); }

    // For measurement: show what changed in the window at once, regardless
    // of the pace. The program never calls it.
    void presentNow();
    // For measurement: the pointer's tip to screen pixel (x, y).
    void movePointerToScreenPixel(int x, int y) { m_pointer.moveToScreenPixel(x, y); }

protected:
    using Rect = PictureLayout::Rect;
    // A rest with no time limit: only an event or a close request ends it.
    static constexpr uint64_t kForever = UINT64_MAX;

    // `consoleInTerminal`: mode 3 is shown by a terminal, not in the window
    // (the program then starts in mode 3, else in kStartGraphicsMode).
    explicit WindowedMachine(bool consoleInTerminal);

    // --- What the backend provides ---
    // Connect to the display, once; false when there is none (and so no
    // mouse). Asked before the first window and by the mouse driver's reset.
    virtual bool startDisplay() = 0;
    // Make the window (the first time) for a mode shown in it; it appears
    // with the first picture. Without a display, or when no window can be
    // made, hasWindow() stays false and nothing is shown.
    virtual void showWindow() = 0;
    // Hide the window while the terminal shows mode 3.
    virtual void hideWindow() = 0;
    virtual bool hasWindow() const = 0;
    // Whether the window is on the screen now (a hidden one is shown whole).
    virtual bool windowVisible() const = 0;
    // Take in what happened since the last call: the window's events through
    // the input calls below, and requests to close. Returns how many events
    // came.
    virtual int takeEvents() = 0;
    // Sleep up to `microseconds` (kForever: no limit), ending early when an
    // event or a close request comes.
    virtual void rest(uint64_t microseconds) = 0;
    // Show `frame` (width x height ARGB pixels, one row after the other) in
    // the window: only `parts` changed since the last call unless `whole`.
    // A backend that could not show it calls showWholePictureNext().
    virtual void showPicture(const uint32_t* frame, int width, int height, const Rect* parts, int count,
                             bool whole) = 0;
    // A backend that shows mode 13h pictures through the colour table itself
    // says so: it is then given showIndexedPicture instead of showPicture
    // for them, and the machine converts nothing.
    virtual bool showsIndexedPictures() const { return false; }
    // Show `screen` (320x200 colour indices) through `lookup` (the ARGB pixel
    // of each entry), with the arrow's tip at (pointerX, pointerY) when
    // `pointer`: since the last call only `parts` changed unless `whole`,
    // and the lookup only when `coloursChanged`, which changes the whole
    // picture (a change of colours alone comes with no parts).
    virtual void showIndexedPicture(const uint8_t* /*screen*/, const uint32_t* /*lookup*/, bool /*coloursChanged*/,
                                    const Rect* /*parts*/, int /*count*/, bool /*whole*/, bool /*pointer*/,
                                    int /*pointerX*/, int /*pointerY*/)
    {
    }
    // Whether the display's own pointer, given the arrow's picture, shows the
    // driver's pointer now: the picture then leaves the arrow out, and moving
    // the pointer changes nothing in it. Asked whenever a picture may be due;
    // the window system's cursor is hidden and the arrow drawn unless a
    // backend says otherwise.
    virtual bool displayShowsPointer() const { return false; }

    // --- Input, from the backend's events ---
    void requestClose() { m_closeRequested = true; }
    bool closeRequested() const { return m_closeRequested; }
    // A key press, and the text the window system made of one (UTF-8); the
    // milliseconds are the events' own clock, the one settleKeys is given.
    void keyPressed(const KeyStroke& key, uint32_t milliseconds) { m_assembler.keyDown(key, milliseconds); }
    void textTyped(std::string_view utf8, uint32_t milliseconds) { m_assembler.text(utf8, milliseconds); }
    // Finish the keys whose halves waited long enough (see KeyAssembler).
    void settleKeys(uint32_t milliseconds) { m_assembler.settle(milliseconds); }
    // The window lost the keyboard: half-typed keys are forgotten.
    void forgetHalfKeys() { m_assembler.reset(); }
    // The pointer at a window point (see PictureLayout::pixelAtWindowPoint).
    void pointerAt(int windowX, int windowY, int windowWidth, int windowHeight, int outputWidth, int outputHeight);
    // Buttons: 1 left, 2 right.
    void buttonPressed(uint16_t button) { m_pointer.press(button); }
    void buttonReleased(uint16_t button) { m_pointer.release(button); }
    bool anyButtonHeld() const { return m_pointer.buttonsHeld() != 0; }
    // The driver's pointer is to be seen (its counter at 0).
    bool pointerVisible() const { return m_pointer.visible(); }
    // Write the picture the window shows as the next numbered PNG in the
    // current folder, and say so on standard error.
    void saveScreenshot();
    // The window was shown anew (exposed, resized, made again).
    void showWholePictureNext() { m_presentForced = true; }

    // Whether mode 3 is shown in the window (rather than by the terminal).
    bool windowShowsConsole() const { return m_video.mode() == kTextMode && !m_consoleInTerminal; }
    bool consoleInTerminal() const { return m_consoleInTerminal; }
    // The console changed since the terminal last showed it; taking clears it.
    bool takeConsoleUnwritten();

private:
    // Take in events and close requests and fill the keyboard buffer.
    // Returns the number of events taken in.
    int takeInput();
    // The same at a poll, and a picture shown when one is due, unless news
    // came that the program has not yet had a poll to answer.
    int pollInput();
    bool showsAPicture() const;
    // The arrow is drawn into the picture: the pointer is visible and the
    // display does not show it.
    bool pointerInPicture() const { return m_pointer.visible() && !displayShowsPointer(); }
    bool pictureChanged() const;
    // Whether the screen memory or the colour table differ from what the
    // window shows. Worked out once in each call from the program: nothing
    // else writes them until the program runs again.
    bool screenDiffers() const;
    // The program has had control since the last call: what it may have
    // written is compared again.
    void programRan() { m_screenDiffers = -1; }
    void presentIfDue();
    void present();
    uint64_t tickIndex(uint64_t microseconds) const;
    uint64_t tickStart(uint64_t index) const;
    // From `now` until the next picture may be shown: at least a millisecond.
    uint64_t untilNextPicture(uint64_t now) const;
    void waitUntil(uint64_t deadline);

    bool m_consoleInTerminal { false };
    VideoState m_video { kTextMode };
    bool m_consoleChanged { true };
    bool m_consoleUnwritten { false };

    PointerDriver m_pointer {};
    KeyAssembler m_assembler {};
    KeyBuffer m_keys {};
    bool m_closeRequested { false };
    int m_emptyPolls { 0 };
    // The last poll took in news and held its picture back for this one.
    bool m_pictureHeld { false };
    // When the next poll's rest ends at the latest (wakeWithin).
    std::optional<uint64_t> m_wakeAt {};
    ScreenshotNames m_screenshots { "." };

    // What the window shows now, to present only when something differs.
    bool m_presentForced { true };
    uint8_t m_shownMode { 0xFF };
    alignas(8) std::array<uint8_t, kScreenBytes> m_shownScreen {};
    std::array<uint8_t, kColourTableBytes> m_shownColours {};
    // The 32-bit pixel of each colour of m_shownColours.
    std::array<uint32_t, ColourTable::kEntries> m_shownLookup {};
    bool m_shownPointer { false };
    int m_shownPointerX { -1 };
    int m_shownPointerY { -1 };
    uint64_t m_lastPresentTick { 0 };
    // screenDiffers() as last worked out: 1, 0, or -1 when not yet known.
    mutable int m_screenDiffers { -1 };
    std::vector<uint32_t> m_frame {};
    std::vector<uint8_t> m_consoleRgb {};

    uint64_t m_startNanoseconds { 0 };
};

}  // namespace bp::platform
