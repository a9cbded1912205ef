#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/RendererChoice.h"
#include "platform/window/PictureScaler.h"
#include "platform/window/WindowedMachine.h"

union SDL_Event;
struct SDL_Window;

namespace bp::platform {

// The machine on a desktop, through SDL: the window, its events and its
// presents, on X11, Wayland or any other display SDL drives. Mode 3 is the
// terminal the program was started from (or the window, when standard output
// is not a terminal). Signals that ask the program to close are close
// requests; on X11 an idle program waits on the display's connection and the
// signals together.
class SdlMachine final : public WindowedMachine {
public:
    SdlMachine();
    ~SdlMachine() override;

    uint8_t shiftFlags() const override;
    void setWindowTitle(std::string_view title) override;
    void writeStandardOutput(std::string_view text) override;

    RendererChoice::Kind rendererKind() const { return m_rendererKind; }

private:
    struct Window;

    bool startDisplay() override;
    void showWindow() override;
    void hideWindow() override;
    bool hasWindow() const override { return m_window != nullptr; }
    bool windowVisible() const override;
    int takeEvents() override;
    void rest(uint64_t microseconds) override;
    void showPicture(const uint32_t* frame, int width, int height, const Rect* parts, int count, bool whole) override;

    // The window was destroyed from outside: a new one, and a close request.
    void remakeLostWindow();
    static void setIcon(SDL_Window* window);
    void handleEvent(const SDL_Event& event);
    void movePointer(int windowX, int windowY);
    void toggleFullScreen();
    void forgetModifiers();
    void outputSize(int& width, int& height) const;
    // Scale the parts of `frame` (all of it when `whole`, which is set when the
    // layout changed) into `output`, a picture of the window's size in rows of
    // `pitch` pixels; returns how many window rectangles it wrote into
    // `shown` (the whole window when it was drawn whole).
    int scaleParts(const uint32_t* frame, int sourceWidth, int sourceHeight, const Rect* parts, int count, bool& whole,
                   uint32_t* output, int pitch, int outputWidth, int outputHeight, std::array<Rect, 3>& shown);
    void flushTerminal();

    bool m_videoTried { false };
    bool m_videoReady { false };
    RendererChoice::Kind m_rendererKind { RendererChoice::Kind::Software };
    std::unique_ptr<Window> m_window {};
    bool m_fullScreen { false };
    // Kept for the window, which is made only when a picture is first shown.
    std::string m_title { "Bitpaint" };
    int m_windowedWidth { 0 };
    int m_windowedHeight { 0 };
    PictureScaler m_scaler {};
    int m_scaledSourceWidth { 0 };
    // The size of the window picture the scaler last wrote.
    int m_scaledWidth { 0 };
    int m_scaledHeight { 0 };
    std::vector<uint32_t> m_scaled {};  // for window surfaces of another pixel format
};

}  // namespace bp::platform
