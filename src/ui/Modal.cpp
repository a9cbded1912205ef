/*
 * Feeds polled input to a step until the step, or a close request, ends the loop.
 */
#include "ui/Modal.h"

#include "input/Input.h"
#include "platform/KeyCodes.h"
#include "ui/Region.h"

namespace bp::ui {

EventResult runModal(const ModalStep& step, OnClose onClose)
{
    input::Input& devices = input::devices();
    for (;;) {
        const input::Event event = devices.pollInput();
        if (event.isClose()) {
            if (onClose == OnClose::Ignored)
                continue;
            (void)step(input::Event::key(platform::key::Esc, event.x(), event.y()));
            // The step's own answer to Esc is dropped, so the caller can tell a close request from
            // an ordinary Cancel.
            return EventResult::byClose();
        }
        const EventResult result = step(event);
        if (result.ends())
            return result;
    }
}

EventResult runModal(Region& widget, OnClose onClose)
{
    // The widget is captured by reference, which suffices because the call returns only when the
    // loop is over.
    return runModal([&widget](const input::Event& event) { return widget.handleEvent(event); }, onClose);
}

}  // namespace bp::ui
