/*
 * Places the knob under the held mouse, draws it, then steers by the offset that return_knob and
 * place_knob left in the base class.
 */
#include "controls/JoystickMovement.h"

namespace controls {

void JoystickMovement::on_gui(engine::Gui& gui) {
    if (!RotateXobject || !RotateYobject) return;
    const engine::Input* input = world().service<engine::Input>();
    if (!input) return;
    const float dt = world().time().delta();
    const engine::Vec2 mouse = gui.event().mouse_position;
    return_knob(dt);

    if (input->get_button_down("Fire1")) {
        // A press right of the middle ends the pass before it can grab the knob.
        if (mouse.x > static_cast<float>(gui.screen_width() / 2)) return;
        mousedown = true;
        if (Allow_move_JoyStick) {
            xCenter = to_pixel(mouse.x);
            yCenter = to_pixel(mouse.y);
        }
    }
    engine::Vec2 knob = screenPos;
    if (input->get_button_up("Fire1")) {
        mousedown = false;
    } else if (mousedown) {
        place_knob(mouse);
        if (distance >= 2 * sizeOfBigCircle) place_knob(center);  // snaps back: distance 0
        knob = screenPos;
        // The rim limits the drawn knob alone: with a size of 200, a pull of 150 is drawn at 100
        // but steers with 150. The test for distance above 0 guards the division when the size is
        // 0.
        if (distance >= sizeOfBigCircle / 2 && distance > 0)
            knob = center + distance_from_center / distance * (sizeOfBigCircle / 2);
    }

    draw(gui, knob);

    // distance keeps its last placed value after a release while return_knob shrinks the offset,
    // so with the soft return the turning fades out with the knob.
    if (distance != 0 && distance <= 2 * sizeOfBigCircle) {
        const engine::Vec2 step = steering(dt);
        turn_carriers(*RotateXobject, *RotateYobject, step.x, step.y);
    }
}

void JoystickMovement::describe(engine::Describe<JoystickMovement>& d) {
    using J = JoystickMovement;
    describe_authored(d);
    d.field("zoom_factor", &J::zoom_factor)
        .field("center", &J::center)
        .field("mousedown", &J::mousedown)
        .field("screenPos", &J::screenPos)
        .field("distance_from_center", &J::distance_from_center)
        .field("distance", &J::distance);
}

}  // namespace controls
