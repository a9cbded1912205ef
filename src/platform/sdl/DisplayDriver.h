#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bp::platform {

// Whether the video driver SDL started shows a picture to a person. SDL falls
// back to drivers without a display ("offscreen", "dummy") when no real one
// can start; those count only when asked for by name in SDL_VIDEODRIVER (as
// tests and benchmarks do), so that with no display there is no mouse.
bool drivesADisplay(std::string_view driver, const char* requested);

// The video drivers worth starting, in SDL's order, from those it has
// (`available`): the one SDL_VIDEODRIVER names (`requested`) alone, else
// every driver that shows a picture, without the X11 driver when DISPLAY is
// not set and the Wayland one when WAYLAND_DISPLAY is not (their libraries
// would only complain on the terminal that there is nothing to connect to).
std::vector<std::string> driversToTry(const std::vector<std::string>& available, const char* requested,
                                      const char* display, const char* waylandDisplay);

// The one line telling why no display could be opened, naming the variable
// that decides it.
std::string noDisplayReason(const char* requested, const char* display, const char* waylandDisplay);

}  // namespace bp::platform
