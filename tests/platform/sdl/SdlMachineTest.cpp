#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/PngWriter.h"
#include "platform/window/FrameConverter.h"
#include "platform/window/PointerArrow.h"
#include "platform/sdl/SdlMachine.h"
#include "support/TestSupport.h"

namespace bp::platform {
namespace {

// The machine on SDL's display-less video driver: real window events are
// pushed into SDL's queue, and the shown picture is read back from the
// window's surface.
class SdlMachineTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }

    // The machine opens one window; it is the first of this video session.
    static SDL_Window* window() { return SDL_GetWindowFromID(1); }

    static void pushKey(SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod, const char* text = nullptr)
    {
        SDL_Event e {};
        e.type = SDL_KEYDOWN;
        e.key.timestamp = SDL_GetTicks();
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        if (text != nullptr) {
            SDL_Event t {};
            t.type = SDL_TEXTINPUT;
            t.text.timestamp = SDL_GetTicks();
            SDL_strlcpy(t.text.text, text, sizeof t.text.text);
            SDL_PushEvent(&t);
        }
    }

    static void pushMouse(Uint32 type, int x, int y, Uint8 button = 0)
    {
        SDL_Event e {};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&e);
    }

    static void pushWindowEvent(Uint8 event)
    {
        SDL_Event e {};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }

    static std::vector<uint16_t> readAll(SdlMachine& m)
    {
        std::vector<uint16_t> keys;
        while (m.keyWaiting())
            keys.push_back(m.readKey());
        return keys;
    }
};

TEST_F(SdlMachineTest, StartsInTextModeOnlyWhenStandardOutputIsATerminal)
{
    SdlMachine m;
    uint8_t expected = isatty(STDOUT_FILENO) == 1 ? Machine::kTextMode : SdlMachine::kStartGraphicsMode;
    EXPECT_EQ(m.videoMode(), expected);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0U) << "nothing is opened before the program asks";
}

TEST_F(SdlMachineTest, WithoutADisplayThereIsNoMouseAndNoWindow)
{
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const char* display = std::getenv("DISPLAY");
    std::string saved = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    {
        SdlMachine m;
        EXPECT_FALSE(m.mouseReset());
        uint16_t x = 1;
        uint16_t y = 1;
        uint16_t buttons = 1;
        m.mouseState(x, y, buttons);
        EXPECT_EQ(x + y + buttons, 0);
    }
    if (!saved.empty())
        setenv("DISPLAY", saved.c_str(), 1);
}

TEST_F(SdlMachineTest, KeysWaitInABufferOfFifteen)
{
    SdlMachine m;
    ASSERT_TRUE(m.mouseReset());
    m.setVideoMode(Machine::kGraphicsMode);
    for (int i = 0; i < 20; ++i)
        pushKey(SDL_SCANCODE_A, SDLK_a, KMOD_NONE, "a");
    m.pollDevices();
    std::vector<uint16_t> keys = readAll(m);
    EXPECT_EQ(keys, std::vector<uint16_t>(15, 0x1E61));
    EXPECT_EQ(m.readKey(), 0);  // reading never waits
}

TEST_F(SdlMachineTest, LayerKeysNeverReachTheProgram)
{
    test::TempFolder folder;
    SdlMachine m;
    ASSERT_TRUE(m.mouseReset());
    m.setVideoMode(Machine::kGraphicsMode);
    uint8_t* screen = m.screenMemory();
    for (int i = 0; i < Machine::kScreenBytes; ++i)
        screen[i] = static_cast<uint8_t>((i % 320) ^ (i / 320));
    std::vector<uint8_t> colours(768);
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i] = static_cast<uint8_t>((i * 7) & 63);
    m.loadColours(colours.data(), 0, 256);
    pushKey(SDL_SCANCODE_F5, SDLK_F5, KMOD_LCTRL);         // screenshot
    pushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);  // full screen
    pushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);  // and back
    m.pollDevices();
    EXPECT_TRUE(readAll(m).empty());
    EXPECT_EQ(SDL_GetModState(), KMOD_NONE) << "no Alt stays held after the toggle";

    // The screenshot is the screen through the colour table, byte for byte
    // what the PNG writer makes of them.
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_TRUE(std::filesystem::exists("bitpaint-0001.png"));
    ASSERT_TRUE(writeIndexedPng("expected.png", screen, 320, 200, colours.data()));
    EXPECT_EQ(read("bitpaint-0001.png"), read("expected.png"));
    pushKey(SDL_SCANCODE_F5, SDLK_F5, KMOD_RCTRL);
    m.pollDevices();
    EXPECT_TRUE(std::filesystem::exists("bitpaint-0002.png"));
}

TEST_F(SdlMachineTest, FocusChangesLeaveNoModifierHeld)
{
    SdlMachine m;
    ASSERT_TRUE(m.mouseReset());
    m.setVideoMode(Machine::kGraphicsMode);
    for (Uint8 event : { SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED }) {
        SDL_SetModState(KMOD_LALT);
        pushWindowEvent(event);
        m.pollDevices();
        EXPECT_EQ(SDL_GetModState(), KMOD_NONE) << static_cast<int>(event);
    }
}

TEST_F(SdlMachineTest, ClosingAndSignalsAreCloseRequests)
{
    SdlMachine m;
    ASSERT_TRUE(m.mouseReset());
    m.setVideoMode(Machine::kGraphicsMode);
    EXPECT_FALSE(m.takeCloseRequest());
    // The close button brings a close and a quit event: one request.
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    m.pollDevices();
    EXPECT_TRUE(m.takeCloseRequest());
    EXPECT_FALSE(m.takeCloseRequest());
    EXPECT_TRUE(readAll(m).empty()) << "a request is no key";
    // Each signal that asks the program to close, alone and together.
    for (int number : { SIGTERM, SIGINT, SIGHUP }) {
        std::raise(number);
        m.pollDevices();
        EXPECT_TRUE(m.takeCloseRequest()) << number;
        EXPECT_FALSE(m.takeCloseRequest()) << number;
    }
    std::raise(SIGTERM);
    std::raise(SIGHUP);
    m.pollDevices();
    EXPECT_TRUE(m.takeCloseRequest());
    EXPECT_FALSE(m.takeCloseRequest());
    // A broken pipe neither ends the program nor asks it to close.
    std::raise(SIGPIPE);
    m.pollDevices();
    EXPECT_FALSE(m.takeCloseRequest());
    // A request is not lost to a full keyboard buffer, and leaves the keys be.
    for (int i = 0; i < 15; ++i)
        pushKey(SDL_SCANCODE_B, SDLK_b, KMOD_NONE, "b");
    m.pollDevices();
    std::raise(SIGTERM);
    m.pollDevices();
    EXPECT_TRUE(m.takeCloseRequest());
    EXPECT_EQ(readAll(m).size(), 15U);

    // A request during a long wait ends the wait there and is kept for the
    // poll after it.
    const uint64_t before = m.microsecondsNow();
    std::raise(SIGTERM);
    m.wait(60'000'000);
    EXPECT_LT(m.microsecondsNow() - before, 50'000'000U);
    m.pollDevices();
    EXPECT_TRUE(m.takeCloseRequest());
}

// Standard output closed or gone (the terminal hung up, the reader of a pipe
// ended): what the program writes there is lost without failing or waiting,
// and a standard output the program was started without is kept for it, so
// that no file opened later receives the writes meant for it.
TEST_F(SdlMachineTest, WritesToAGoneStandardOutputAreNothingToShow)
{
    const int saved = ::dup(STDOUT_FILENO);
    ASSERT_GE(saved, 0);
    std::fflush(stdout);
    {
        int pipeEnds[2] {};
        ASSERT_EQ(::pipe(pipeEnds), 0);
        ::close(pipeEnds[0]);  // nobody reads
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[1]);
        SdlMachine m;
        m.writeStandardOutput("to a pipe nobody reads\n");  // would end the process by SIGPIPE
    }
    ::close(STDOUT_FILENO);
    std::string written;
    {
        SdlMachine m;
        EXPECT_NE(::fcntl(STDOUT_FILENO, F_GETFD), -1) << "standard output left closed";
        bp::test::TempFolder folder;
        {
            std::ofstream("opened.txt") << "x";
            const int fd = ::open("opened.txt", O_WRONLY | O_APPEND);
            EXPECT_NE(fd, STDOUT_FILENO);
            m.writeStandardOutput("meant for the terminal\n");
            if (fd >= 0)
                ::close(fd);
        }
        std::ifstream in("opened.txt");
        written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    EXPECT_EQ(written, "x");
}

TEST_F(SdlMachineTest, MouseFollowsThePictureInTheWindow)
{
    SdlMachine m;
    ASSERT_TRUE(m.mouseReset());
    m.setVideoMode(Machine::kGraphicsMode);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window(), &w, &h);
    ASSERT_EQ(w * 3, h * 4);
    struct Case {
        int wx, wy;
        uint16_t x, y;
    };
    const Case cases[] = {
        { 0, 0, 0, 0 },
        { w - 1, h - 1, 638, 199 },
        { w / 2, h / 2, 320, 100 },
        { w + 50, -10, 638, 0 },
    };
    for (const Case& c : cases) {
        pushMouse(SDL_MOUSEMOTION, c.wx, c.wy);
        m.pollDevices();
        uint16_t x = 0;
        uint16_t y = 0;
        uint16_t buttons = 0;
        m.mouseState(x, y, buttons);
        EXPECT_EQ(x, c.x) << c.wx << "," << c.wy;
        EXPECT_EQ(y, c.y) << c.wx << "," << c.wy;
    }
    int16_t dx = 0;
    int16_t dy = 0;
    m.mouseMotion(dx, dy);
    pushMouse(SDL_MOUSEMOTION, 0, h / 2);
    m.pollDevices();
    m.mouseMotion(dx, dy);
    EXPECT_EQ(dx, -638);
    EXPECT_EQ(dy, 100);

    // Right button down, up; a left click quicker than the polls.
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t buttons = 0;
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    m.pollDevices();
    m.mouseState(x, y, buttons);
    EXPECT_EQ(buttons, 2);
    pushMouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT);
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT);
    pushMouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_LEFT);
    m.pollDevices();
    m.mouseState(x, y, buttons);
    EXPECT_EQ(buttons, 1);
    m.pollDevices();
    m.mouseState(x, y, buttons);
    EXPECT_EQ(buttons, 0);

    // A click made while the program waits is read at the poll after it.
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT);
    pushMouse(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_LEFT);
    m.wait(3000);
    m.pollDevices();
    m.mouseState(x, y, buttons);
    EXPECT_EQ(buttons, 1);
    m.pollDevices();
    m.mouseState(x, y, buttons);
    EXPECT_EQ(buttons, 0);
}

TEST_F(SdlMachineTest, PointerIsDrawnOverThePictureNeverIntoScreenMemory)
{
    SdlMachine m;
    ASSERT_TRUE(m.mouseReset());
    m.setVideoMode(Machine::kGraphicsMode);
    uint8_t* screen = m.screenMemory();
    for (int i = 0; i < Machine::kScreenBytes; ++i)
        screen[i] = 1;
    m.setColour(1, 0, 0, 63);  // blue
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window(), &w, &h);
    // Pointer tip over screen pixel (100, 50).
    pushMouse(SDL_MOUSEMOTION, 100 * w / 320 + 1, 50 * h / 200 + 1);
    m.mouseShowPointer();
    m.pollDevices();
    m.wait(30000);  // a picture is due within a display frame

    for (int i = 0; i < Machine::kScreenBytes; ++i)
        ASSERT_EQ(screen[i], 1) << "screen memory changed at " << i;
    SDL_Surface* shown = SDL_GetWindowSurface(window());
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->format->BytesPerPixel, 4);
    auto pixel = [&](int sx, int sy) {
        // The centre of screen pixel (sx, sy) in the window.
        int px = (2 * sx + 1) * shown->w / 640;
        int py = (2 * sy + 1) * shown->h / 400;
        Uint32 v = static_cast<const Uint32*>(shown->pixels)[py * shown->pitch / 4 + px];
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        SDL_GetRGB(v, shown->format, &r, &g, &b);
        return (r << 16) | (g << 8) | b;
    };
    EXPECT_EQ(pixel(10, 10), 0x0000FF);
    EXPECT_EQ(pixel(100, 50), 0x000000);   // the arrow's tip: outline
    EXPECT_EQ(pixel(101, 53), 0xFFFFFF);   // inside the arrow: white
    EXPECT_EQ(pixel(99, 50), 0x0000FF);
    // Hidden again (the counter back at -1): the picture alone.
    m.mouseHidePointer();
    m.wait(30000);
    shown = SDL_GetWindowSurface(window());
    EXPECT_EQ(pixel(101, 53), 0x0000FF);
}

// The colour the window shows at the centre of screen pixel (sx, sy), as
// 0xRRGGBB.
uint32_t shownAt(SDL_Surface* shown, int sx, int sy)
{
    int px = (2 * sx + 1) * shown->w / 640;
    int py = (2 * sy + 1) * shown->h / 400;
    Uint32 v = static_cast<const Uint32*>(shown->pixels)[py * shown->pitch / 4 + px];
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(v, shown->format, &r, &g, &b);
    return static_cast<uint32_t>((r << 16) | (g << 8) | b);
}

TEST_F(SdlMachineTest, PicturesAreShownOnlyWhereTheProgramWaits)
{
    SdlMachine m;
    ASSERT_TRUE(m.mouseReset());
    m.setVideoMode(Machine::kGraphicsMode);
    ASSERT_NE(window(), nullptr);
    EXPECT_NE(SDL_GetWindowFlags(window()) & SDL_WINDOW_HIDDEN, 0U) << "no window before its first picture";
    uint8_t* screen = m.screenMemory();
    std::fill(screen, screen + Machine::kScreenBytes, 1);
    m.setColour(1, 0, 0, 63);
    EXPECT_NE(SDL_GetWindowFlags(window()) & SDL_WINDOW_HIDDEN, 0U) << "drawing shows nothing by itself";
    m.pollDevices();
    EXPECT_EQ(SDL_GetWindowFlags(window()) & SDL_WINDOW_HIDDEN, 0U) << "shown at the first poll";
    SDL_Surface* shown = SDL_GetWindowSurface(window());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shownAt(shown, 160, 100), 0x0000FFU);

    // A redraw in the middle of a command: black first, then the new picture.
    struct Wait {
        const char* name;
        void (*call)(SdlMachine&);
    };
    const Wait waits[] = {
        { "wait", [](SdlMachine& machine) { machine.wait(30000); } },
        { "retrace", [](SdlMachine& machine) { machine.waitRetrace(); machine.waitRetrace(); } },
        { "poll", [](SdlMachine& machine) { machine.wait(15000); machine.pollDevices(); } },
    };
    uint8_t next = 2;
    for (const Wait& w : waits) {
        std::fill(screen, screen + Machine::kScreenBytes, 0);
        m.setColour(0, 0, 0, 0);
        std::fill(screen, screen + Machine::kScreenBytes, next);
        m.setColour(next, 63, 0, 0);
        shown = SDL_GetWindowSurface(window());
        EXPECT_NE(shownAt(shown, 160, 100), 0xFF0000U) << w.name << ": shown before the program waited";
        w.call(m);
        shown = SDL_GetWindowSurface(window());
        EXPECT_EQ(shownAt(shown, 160, 100), 0xFF0000U) << w.name;
        m.setColour(next, 0, 0, 63);
        m.wait(30000);
        ++next;
    }
}

TEST_F(SdlMachineTest, ChangedPartsShowTheSamePictureAsAWholeOne)
{
    SdlMachine m;
    ASSERT_TRUE(m.mouseReset());
    m.setVideoMode(Machine::kGraphicsMode);
    uint8_t* screen = m.screenMemory();
    std::vector<uint8_t> start(768);
    for (std::size_t i = 0; i < start.size(); ++i)
        start[i] = static_cast<uint8_t>((i * 13) & 63);
    m.loadColours(start.data(), 0, 256);
    for (int i = 0; i < Machine::kScreenBytes; ++i)
        screen[i] = static_cast<uint8_t>(i % 251);
    m.mouseShowPointer();
    std::mt19937 random(11);
    auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int pointerX = 0;
    int pointerY = 0;
    m.movePointerToScreenPixel(pointerX, pointerY);
    bool pointer = true;
    for (int step = 0; step < 80; ++step) {
        switch (below(6)) {
        case 0: {  // a filled rectangle
            int x = below(320);
            int y = below(200);
            int w = 1 + below(320 - x);
            int h = 1 + below(200 - y);
            auto c = static_cast<uint8_t>(below(256));
            for (int r = y; r < y + h; ++r)
                std::fill(screen + r * 320 + x, screen + r * 320 + x + w, c);
            break;
        }
        case 1:  // the pointer somewhere else, also half outside the screen
        case 2:
            pointerX = below(320);
            pointerY = below(200);
            m.movePointerToScreenPixel(pointerX, pointerY);
            break;
        case 5:  // the pointer a few pixels on, as a hand moves it: the two places overlap
            pointerX = std::clamp(pointerX + below(7) - 3, 0, 319);
            pointerY = std::clamp(pointerY + below(7) - 3, 0, 199);
            m.movePointerToScreenPixel(pointerX, pointerY);
            break;
        case 3:  // hidden or shown
            if (pointer)
                m.mouseHidePointer();
            else
                m.mouseShowPointer();
            pointer = !pointer;
            break;
        default: {  // one colour of the table
            int index = below(256);
            m.setColour(index, static_cast<uint8_t>(below(64)), static_cast<uint8_t>(below(64)),
                        static_cast<uint8_t>(below(64)));
            break;
        }
        }
        m.wait(15000);
        // A wait shows the picture at the display's pace; on a busy machine it
        // can end before its picture is due, so what is left is shown now,
        // through the same parts.
        m.presentNow();

        ColourTable table;
        std::vector<uint8_t> now(768);
        m.readColours(now.data());
        table.load(now.data(), 0, 256);
        std::vector<uint32_t> expected(Machine::kScreenBytes);
        FrameConverter::convert(screen, table, expected.data());
        if (pointer)
            PointerArrow::draw(expected.data(), 320, 200, pointerX, pointerY);
        SDL_Surface* shown = SDL_GetWindowSurface(window());
        ASSERT_NE(shown, nullptr);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                ASSERT_EQ(shownAt(shown, x, y), expected[static_cast<std::size_t>(y * 320 + x)] & 0xFFFFFFU)
                    << "step " << step << " at " << x << "," << y;
    }
}

}  // namespace
}  // namespace bp::platform
