#pragma once

#include <cstdint>
#include <functional>

#include "input/Event.h"
#include "ui/EventResult.h"

namespace bp::ui {

class Region;

// One modal step: hands an event over and says what came of it.
using ModalStep = std::function<EventResult(const input::Event&)>;

// What a request to close the program does to a modal step.
enum class OnClose : uint8_t {
    // The step gets Esc, so that it ends as Esc would leave it (a dialog's
    // Cancel, its last button), and the loop returns EventResult::byClose():
    // whoever runs the step decides what follows.
    Ends,
    // The request is dropped: the step is the answer to it ("Save File?").
    Ignored,
};

// The program's one modal loop: poll the input devices, hand each event to
// `step`, and return the first result that ends the step.
EventResult runModal(const ModalStep& step, OnClose onClose = OnClose::Ends);
// The same with a widget's handleEvent as the step.
EventResult runModal(Region& widget, OnClose onClose = OnClose::Ends);

}  // namespace bp::ui
