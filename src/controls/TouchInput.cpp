#include "controls/TouchInput.h"

#include "controls/pointers.h"

namespace controls {

void TouchInput::on_frame() {
    const engine::Input* input = world().service<engine::Input>();
    if (input && input->touch_count() > 0) {
        Correct_touch = corrected_touch_movement(input->touch(0), world().time().delta());
        if (axes == RotationAxes::MouseY) v = Correct_touch.y * verticalSpeed;
        if (axes == RotationAxes::MouseX) h = Correct_touch.x * horizontalSpeed;
    }
    if (h != 0) transform().rotate({0, h, 0});
    if (v != 0) transform().rotate({-v, 0, 0});
}

void TouchInput::describe(engine::Describe<TouchInput>& d) {
    d.field("axes", &TouchInput::axes)
        .field("horizontalSpeed", &TouchInput::horizontalSpeed)
        .field("verticalSpeed", &TouchInput::verticalSpeed)
        .field("Correct_touch", &TouchInput::Correct_touch)
        .field("h", &TouchInput::h)
        .field("v", &TouchInput::v);
}

}  // namespace controls
