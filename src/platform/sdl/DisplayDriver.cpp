#include "platform/sdl/DisplayDriver.h"

#include <strings.h>

#include <string>

namespace bp::platform {

bool drivesADisplay(std::string_view driver, const char* requested)
{
    if (driver.empty())
        return false;
    if (driver != "offscreen" && driver != "dummy")
        return true;
    return requested != nullptr && strcasecmp(requested, std::string(driver).c_str()) == 0;
}

}  // namespace bp::platform
