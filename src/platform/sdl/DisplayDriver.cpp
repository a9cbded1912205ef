/*
 * Decides which SDL video drivers are tried, whether one that started counts as a real display,
 * and which message explains a failure. The decisions rest on the arguments alone: no environment
 * variable is read here, so the caller passes the values in. An empty value counts as unset in the
 * driver list and in the message.
 */
#include "platform/sdl/DisplayDriver.h"

#include <strings.h>

namespace bp::platform {

namespace {

bool set(const char* value) { return value != nullptr && *value != '\0'; }

// The copy into a string supplies the terminating zero that strcasecmp needs and a string_view may
// lack. b must not be null.
bool sameName(std::string_view a, const char* b) { return strcasecmp(std::string(a).c_str(), b) == 0; }

}  // namespace

bool drivesADisplay(std::string_view driver, const char* requested)
{
    if (driver.empty())
        return false;
    if (driver != "offscreen" && driver != "dummy" && driver != "evdev")
        return true;
    return requested != nullptr && sameName(driver, requested);
}

std::vector<std::string> driversToTry(const std::vector<std::string>& available, const char* requested,
                                      const char* display, const char* waylandDisplay)
{
    if (set(requested))
        return { requested };
    std::vector<std::string> drivers;
    for (const std::string& driver : available) {
        // Null is passed because a named driver has already returned above, so offscreen, dummy
        // and evdev drop out here.
        if (!drivesADisplay(driver, nullptr))
            continue;
        if (sameName(driver, "x11") && !set(display))
            continue;
        if (sameName(driver, "wayland") && !set(waylandDisplay))
            continue;
        drivers.push_back(driver);
    }
    return drivers;
}

std::string noDisplayReason(const char* requested, const char* display, const char* waylandDisplay)
{
    const std::string line = "bitpaint: no display could be opened: ";
    auto variable = [&line](const char* name, const char* value) {
        if (!set(value))
            return line + name + " is not set";
        return line + name + "=" + value + " does not answer";
    };
    if (set(requested) && sameName(requested, "x11"))
        return variable("DISPLAY", display);
    if (set(requested) && sameName(requested, "wayland"))
        return variable("WAYLAND_DISPLAY", waylandDisplay);
    if (set(requested))
        return line + "the video driver in SDL_VIDEODRIVER=" + requested + " did not start";
    // DISPLAY is looked at first, so with both variables set the message names only DISPLAY.
    if (set(display))
        return variable("DISPLAY", display);
    if (set(waylandDisplay))
        return variable("WAYLAND_DISPLAY", waylandDisplay);
    return line + "DISPLAY is not set (nor WAYLAND_DISPLAY)";
}

}  // namespace bp::platform
