/*
 * Reads the first touch and scales its movement into the steps that the derived components apply.
 */
#include "controls/drag_look.h"

#include "controls/pointers.h"

namespace controls {

bool DragLook::read_touch() {
    const engine::Input* input = world().service<engine::Input>();
    if (!input || input->touch_count() == 0) return false;
    Correct_touch = corrected_touch_movement(input->touch(0), world().time().delta());
    return true;
}

// The step of an axis not chosen keeps its value; at speed 0.1, a movement of 20 gives 2.
void DragLook::take_step(engine::Vec2 movement) {
    if (axes == RotationAxes::MouseY) v = movement.y * verticalSpeed;
    if (axes == RotationAxes::MouseX) h = movement.x * horizontalSpeed;
}

}  // namespace controls
