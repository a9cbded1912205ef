#include "ui/Modal.h"

#include "input/Input.h"
#include "ui/Region.h"

namespace bp::ui {

EventResult runModal(const ModalStep& step)
{
    input::Input& devices = input::devices();
    for (;;) {
        const EventResult result = step(devices.pollInput());
        if (result.ends())
            return result;
    }
}

EventResult runModal(Region& widget)
{
    return runModal([&widget](const input::Event& event) { return widget.handleEvent(event); });
}

}  // namespace bp::ui
