/*
 * Reads keys and modifier flags from the installed machine; readKey() takes a key after checking
 * that one waits, and otherwise gives 0.
 */
#include "input/Keyboard.h"

#include "platform/Machine.h"

namespace bp::input {

uint16_t readKey()
{
    platform::Machine& m = platform::machine();
    return m.keyWaiting() ? m.readKey() : 0;
}

bool shiftHeld()
{
    return (platform::machine().shiftFlags() & (platform::Machine::kLeftShift | platform::Machine::kRightShift)) != 0;
}

bool ctrlHeld() { return (platform::machine().shiftFlags() & platform::Machine::kCtrl) != 0; }

}  // namespace bp::input
