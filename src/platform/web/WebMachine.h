#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/web/PageKeys.h"
#include "platform/window/WindowedMachine.h"

namespace bp::platform {

// The machine in a browser tab: the window is a canvas whose backing store is
// the picture (320x200, or 640x200 for the text console), scaled by the page
// at 4:3; the page's keyboard, mouse, pen and touch events feed the keyboard
// buffer and the mouse driver. The program's blocking polls and waits return
// to the browser through asyncify: a rest awaits the page's next event or its
// deadline, so an idle program costs the tab nothing. Files live in the
// browser's storage, shared with the site's other tabs: what the program
// writes goes back after every save and within a second otherwise (the
// journal), and what other tabs saved comes in before the next events.
class WebMachine final : public WindowedMachine {
public:
    WebMachine();
    ~WebMachine() override;

    uint8_t shiftFlags() const override { return m_shiftFlags; }
    void writeStandardOutput(std::string_view text) override;
    // The tab's title.
    void setWindowTitle(std::string_view title) override;
    // While the set has unsaved changes, the browser asks before the tab is
    // left.
    void setUnsavedChanges(bool unsaved) override;
    // While an entry field has the focus, a touch device's page offers a
    // text input that brings up the device's keyboard.
    void setTextEntryActive(bool active) override;

    // The program has ended: the closing screen stays in the canvas, and the
    // page offers to start again.
    void ended(int exitCode);

protected:
    // The page is the display, and the canvas always there.
    bool startDisplay() override { return true; }
    void showWindow() override {}
    void hideWindow() override {}
    bool hasWindow() const override { return true; }
    bool windowVisible() const override { return true; }
    int takeEvents() override;
    void rest(uint64_t microseconds) override;
    void showPicture(const uint32_t* frame, int width, int height, const Rect* parts, int count, bool whole) override;
    // The page looks mode 13h's colours up itself (on the graphics card where
    // it can): a change of colours alone sends it the colour table, not a
    // picture.
    bool showsIndexedPictures() const override { return true; }
    void showIndexedPicture(const uint8_t* screen, const uint32_t* lookup, bool coloursChanged, const Rect* parts,
                            int count, bool whole, bool pointer, int pointerX, int pointerY) override;
    // While the device's pointer is over the canvas, the page's cursor is the
    // arrow (in mode 13h): moving it then puts nothing into the canvas. The
    // arrow is drawn into the picture where the page's cursor cannot show it.
    bool displayShowsPointer() const override;

private:
    void keyDown(std::string_view code, std::string_view key, char32_t typed, char32_t mapped, int modifiers,
                 bool repeat, uint32_t milliseconds);
    void keyUp(std::string_view code, int modifiers);
    void noteModifiers(int modifiers);
    void forgetKeys();
    void screenshot();
    void writeBackFiles();
    void showArrowCursor(bool shown);

    PageKeys m_pageKeys {};
    uint8_t m_shiftFlags { 0 };
    bool m_leftShift { false };
    bool m_rightShift { false };
    // The last pointer event was over the canvas, where the page's cursor
    // can be the arrow; and whether it is now.
    bool m_arrowCursorPossible { false };
    bool m_arrowCursorShown { false };
    // The picture as the canvas takes it: red, green, blue, alpha bytes.
    std::vector<uint32_t> m_rgba {};
};

}  // namespace bp::platform
