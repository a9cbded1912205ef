/*
 * Asks the machine for its screen memory at each call.
 */
#include "gfx/Surface.h"

#include "platform/Machine.h"

namespace bp::gfx {

Surface screenSurface() { return platform::machine().screenMemory(); }

}  // namespace bp::gfx
