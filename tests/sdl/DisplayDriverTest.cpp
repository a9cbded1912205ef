// Which of SDL's video drivers count as a display: without one the program
// must find no mouse and refuse to start, even though SDL falls back to a
// driver that shows nothing.
#include <gtest/gtest.h>

#include "platform/sdl/DisplayDriver.h"

namespace bp::platform {
namespace {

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

}  // namespace
}  // namespace bp::platform
