#pragma once

#include <functional>

#include "input/Event.h"
#include "ui/EventResult.h"

namespace bp::ui {

class Region;

// One modal step: hands an event over and says what came of it.
using ModalStep = std::function<EventResult(const input::Event&)>;

// The program's one modal loop: poll the input devices, hand each event to
// `step`, and return the first result that ends the step. A close request
// ends the step as Esc would (or ends it anyway) and is left pending for the
// editor's "Save File?".
EventResult runModal(const ModalStep& step);
// The same with a widget's handleEvent as the step.
EventResult runModal(Region& widget);

}  // namespace bp::ui
