#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gfx/Font.h"
#include "gfx/Surface.h"
#include "input/Input.h"
#include "input/Mouse.h"
#include "platform/headless/HeadlessMachine.h"
#include "support/ForwardingMachine.h"
#include "support/TestSupport.h"
#include "ui/DialogButtons.h"

namespace bp::ui::test {

using Screen = std::vector<uint8_t>;

// The sets of buttons the tests build dialogs with.
constexpr Buttons kOk = Button::OK;
constexpr Buttons kYesNo = Button::Yes | Button::No;
constexpr Buttons kOkCancel = Button::OK | Button::Cancel;
constexpr Buttons kYesNoCancel = Button::Yes | Button::No | Button::Cancel;
constexpr Buttons kEveryButton = kYesNoCancel | Button::OK;

// A machine that hands every call to a headless machine and watches two
// things on the way: it runs a hook before each input poll (so a test can
// look at the screen while a modal loop is running), and it notices any
// change of the screen made while the pointer was visible, which would be a
// drawing outside a suspend/resume bracket.
class WatchedMachine final : public bp::test::ForwardingMachine {
public:
    explicit WatchedMachine(platform::HeadlessMachine& inner)
        : ForwardingMachineTo(inner)
    {
    }

    // Called with the number of the poll (from 1) before the script step runs.
    std::function<void(uint64_t)> beforePoll {};

    // Screen changes seen while the pointer was visible.
    int unbracketedDrawings() const { return m_unbracketed; }
    // Look for a change now, then take the current screen as the reference.
    void checkpoint()
    {
        if (m_inner.pointerVisible() && !sameAsReference())
            ++m_unbracketed;
        takeReference();
    }
    // Forget changes made so far (by the test itself).
    void accept() { takeReference(); }

    void setVideoMode(uint8_t mode) override
    {
        m_inner.setVideoMode(mode);
        takeReference();
    }
    void mouseShowPointer() override
    {
        m_inner.mouseShowPointer();
        if (m_inner.pointerVisible())
            takeReference();
    }
    void mouseHidePointer() override
    {
        if (m_inner.pointerVisible())
            checkpoint();
        m_inner.mouseHidePointer();
    }
    void pollDevices() override
    {
        checkpoint();
        ++m_polls;
        if (beforePoll)
            beforePoll(m_polls);
        m_inner.pollDevices();
    }

private:
    bool sameAsReference() const
    {
        return std::equal(m_reference.begin(), m_reference.end(), m_inner.screen());
    }
    void takeReference() { m_reference.assign(m_inner.screen(), m_inner.screen() + kScreenBytes); }

    Screen m_reference {};
    int m_unbracketed { 0 };
    uint64_t m_polls { 0 };
};

// A graphics screen with a busy background (so that anything left behind
// shows), the font, a palette for pictures, and the pointer shown.
class UiTest : public ::testing::Test {
protected:
    UiTest()
    {
        watched.setVideoMode(platform::Machine::kGraphicsMode);
        gfx::initFont(font);
        screen = machine.screenMemory();
        loadPictureColours();
        for (int y = 0; y < gfx::kSurfaceHeight; ++y)
            for (int x = 0; x < gfx::kSurfaceWidth; ++x)
                screen[y * gfx::kSurfaceWidth + x] = static_cast<uint8_t>(32 + (x * 7 + y * 13) % 200);
        watched.accept();
    }

    ~UiTest() override
    {
        watched.checkpoint();
        EXPECT_EQ(watched.unbracketedDrawings(), 0) << "drawing while the pointer was visible";
    }

    void showPointer()
    {
        input::mouse().show();
        watched.accept();
    }

    Screen copyScreen() const { return Screen(machine.screen(), machine.screen() + gfx::kSurfaceBytes); }
    uint8_t at(int x, int y) const { return machine.pixel(x, y); }
    // Number of pixels that differ from `before`.
    int changedPixels(const Screen& before) const
    {
        int changed = 0;
        for (int i = 0; i < gfx::kSurfaceBytes; ++i)
            changed += before[static_cast<std::size_t>(i)] != machine.screen()[i] ? 1 : 0;
        return changed;
    }
    // Write the screen as pictures/<name>.png.
    void picture(const std::string& name) const { bp::test::savePicture(machine, name); }
    // Write an earlier screen (one of `screens`) as pictures/<name>.png.
    void picture(const Screen& earlier, const std::string& name)
    {
        input::PointerSuspended hidden;
        Screen now = copyScreen();
        std::copy(earlier.begin(), earlier.end(), screen);
        bp::test::savePicture(machine, name);
        std::copy(now.begin(), now.end(), screen);
    }

    // Poll the whole script, handing every event to `handle`.
    template <typename Handler>
    void pump(Handler&& handle)
    {
        while (machine.stepsLeft() > 0)
            handle(devices.pollInput());
    }

    // From now on keep a copy of the screen as it is before every poll:
    // screens[k] shows the screen after k events were handled.
    void recordScreens()
    {
        screens.clear();
        watched.beforePoll = [this](uint64_t) { screens.push_back(copyScreen()); };
    }

    platform::HeadlessMachine machine {};
    WatchedMachine watched { machine };
    platform::MachineScope scope { watched };
    input::Input devices {};
    gfx::Font font {};
    gfx::Surface screen { nullptr };
    std::vector<Screen> screens {};

private:
    void loadPictureColours()
    {
        // Sixteen text colours, then a soft ramp for the background.
        static constexpr uint8_t kBase[16][3] {
            { 0, 0, 0 },    { 0, 0, 42 },   { 0, 42, 0 },   { 0, 42, 42 },  { 42, 0, 0 },   { 42, 0, 42 },
            { 42, 21, 0 },  { 42, 42, 42 }, { 21, 21, 21 }, { 21, 21, 63 }, { 21, 63, 21 }, { 21, 63, 63 },
            { 63, 21, 21 }, { 63, 21, 63 }, { 63, 63, 21 }, { 63, 63, 63 },
        };
        std::array<uint8_t, 768> rgb {};
        for (int i = 0; i < 256; ++i) {
            for (int c = 0; c < 3; ++c) {
                rgb[static_cast<std::size_t>(i * 3 + c)] =
                    i < 16 ? kBase[i][c] : static_cast<uint8_t>(((i * (c + 3)) % 40) + 10);
            }
        }
        watched.loadColours(rgb.data(), 0, 256);
    }
};

}  // namespace bp::ui::test
