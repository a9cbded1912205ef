#include "ui/Modal.h"

#include "input/Input.h"
#include "platform/KeyCodes.h"
#include "ui/Region.h"

namespace bp::ui {

EventResult runModal(const ModalStep& step)
{
    input::Input& devices = input::devices();
    for (;;) {
        const input::Event event = devices.pollInput();
        if (event.isClose()) {
            // A close request ends the step as Esc would (a dialog's Cancel,
            // or its last button), and the editor asks "Save File?" after.
            devices.setClosePending();
            const EventResult result = step(input::Event::key(platform::key::Esc, event.x(), event.y()));
            return result.ends() ? result : EventResult::ended();
        }
        const EventResult result = step(event);
        if (result.ends())
            return result;
    }
}

EventResult runModal(Region& widget)
{
    return runModal([&widget](const input::Event& event) { return widget.handleEvent(event); });
}

}  // namespace bp::ui
