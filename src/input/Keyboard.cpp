#include "input/Keyboard.h"

#include "platform/Machine.h"

namespace bp::input {

uint16_t readKey()
{
    platform::Machine& m = platform::machine();
    return m.keyWaiting() ? m.readKey() : 0;
}

}  // namespace bp::input
