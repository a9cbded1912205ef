#pragma once

#include <string_view>

namespace bp::platform {

// Whether the video driver SDL started shows a picture to a person. SDL falls
// back to drivers without a display ("offscreen", "dummy") when no real one
// can start; those count only when asked for by name in SDL_VIDEODRIVER (as
// tests and benchmarks do), so that with no display there is no mouse.
bool drivesADisplay(std::string_view driver, const char* requested);

}  // namespace bp::platform
