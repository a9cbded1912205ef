// Which of SDL's video drivers count as a display: without one the program
// must find no mouse and refuse to start, even though SDL falls back to a
// driver that shows nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/DisplayDriver.h"

namespace bp::platform {
namespace {

// A driver without a picture counts only if the request names that same driver, in upper or lower
// case: "dummy" passes for "DUMMY" but not for "x11". An empty driver name is no display.
TEST(DisplayDriver, FallbacksWithoutAPictureCountOnlyWhenAskedFor)
{
    const struct {
        const char* driver;
        const char* requested;
        bool display;
    } cases[] = {
        { "x11", nullptr, true },           { "wayland", nullptr, true },
        { "KMSDRM", nullptr, true },        { "offscreen", nullptr, false },
        { "dummy", nullptr, false },
        { "offscreen", "offscreen", true }, { "dummy", "DUMMY", true },
        { "dummy", "x11", false },          { "", nullptr, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(drivesADisplay(c.driver, c.requested), c.display)
            << c.driver << " requested " << (c.requested ? c.requested : "(none)");
}

TEST(DisplayDriver, OnlyDriversWithSomethingToConnectToAreTried)
{
    // The order of this list is kept in the results. offscreen, dummy and evdev drop out unless
    // requested by name.
    const std::vector<std::string> sdl = { "x11", "wayland", "KMSDRM", "offscreen", "dummy", "evdev" };
    const struct {
        const char* requested;
        const char* display;
        const char* wayland;
        std::vector<std::string> tried;
    } cases[] = {
        { nullptr, ":0", "wayland-0", { "x11", "wayland", "KMSDRM" } },
        { nullptr, ":0", nullptr, { "x11", "KMSDRM" } },
        { nullptr, nullptr, "wayland-0", { "wayland", "KMSDRM" } },
        { nullptr, "", "", { "KMSDRM" } },
        { nullptr, nullptr, nullptr, { "KMSDRM" } },
        { "x11", nullptr, nullptr, { "x11" } },
        { "dummy", ":0", nullptr, { "dummy" } },
        { "", ":0", nullptr, { "x11", "KMSDRM" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(driversToTry(sdl, c.requested, c.display, c.wayland), c.tried)
            << (c.requested ? c.requested : "-") << " " << (c.display ? c.display : "-") << " "
            << (c.wayland ? c.wayland : "-");
}

// With no request, a DISPLAY that is set is the one blamed, then WAYLAND_DISPLAY; if neither is
// set, both are named. A request for x11 or wayland narrows the reason to that driver's variable,
// so "Wayland" with DISPLAY=:5 reports only WAYLAND_DISPLAY. Any other name is reported as a
// driver that did not start.
TEST(DisplayDriver, TheReasonNamesTheVariableThatDecides)
{
    const std::string start = "bitpaint: no display could be opened: ";
    const struct {
        const char* requested;
        const char* display;
        const char* wayland;
        std::string reason;
    } cases[] = {
        { nullptr, nullptr, nullptr, "DISPLAY is not set (nor WAYLAND_DISPLAY)" },
        { nullptr, ":99", nullptr, "DISPLAY=:99 does not answer" },
        { nullptr, nullptr, "wayland-1", "WAYLAND_DISPLAY=wayland-1 does not answer" },
        { "x11", nullptr, "wayland-1", "DISPLAY is not set" },
        { "x11", ":5", nullptr, "DISPLAY=:5 does not answer" },
        { "Wayland", ":5", nullptr, "WAYLAND_DISPLAY is not set" },
        { "nonsense", ":5", nullptr, "the video driver in SDL_VIDEODRIVER=nonsense did not start" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(noDisplayReason(c.requested, c.display, c.wayland), start + c.reason);
}

}  // namespace
}  // namespace bp::platform
