/*
 * A GUI pass follows a fixed order: the drone list is rebuilt, the knob glides back, a finger or
 * else the controller stick places it again, and steer turns the fresh offset into a step. The
 * step goes to the drones not yet free, or to the carriers when none is left. The knob's state
 * lives in the base class.
 */
#include "controls/JoystickCircle.h"

#include <cmath>

#include "controls/links.h"
#include "controls/pointers.h"
#include "engine/input/input.h"
#include "shared/pause.h"

namespace controls {

float JoystickCircle::size_scale(float dots_per_inch) {
    // Zero, negative, infinite and NaN densities count as unknown and give 1; 588 dots per inch
    // gives 2.
    const bool known = std::isfinite(dots_per_inch) && dots_per_inch > 0;
    return (known ? dots_per_inch : kReferenceDpi) / kReferenceDpi;
}

void JoystickCircle::on_start() {
    start_joystick();
    const engine::Input* input = world().service<engine::Input>();
    dpi = input ? input->dpi() : 0;
    const float scale = size_scale(dpi);
    // The authored sizes are scaled in place, so this must run once: a second start would scale
    // them again.
    sizeOfBigCircle *= scale;
    sizeOfSmallCircle *= scale;
}

void JoystickCircle::find_drones() {
    found_.clear();
    world().find_all_with_tag("MissileJoystickTag", found_);
    joymissile.resize(found_.size());
    for (size_t i = 0; i < found_.size(); ++i) joymissile[i] = engine::Ref<engine::SceneObject>(found_[i]);
}

void JoystickCircle::on_gui(engine::Gui& gui) {
    find_drones();
    if (!RotateXobject || !RotateYobject) return;
    const engine::Input* input = world().service<engine::Input>();
    if (!input) return;
    const float dt = world().time().delta();
    return_knob(dt);

    const float half = static_cast<float>(gui.screen_width() / 2);
    const std::optional<engine::Vec2> left_finger = first_finger_left_of(*input, half);
    islefttouch = left_finger.has_value();

    // Allow_move_JoyStick gates the grab itself here, not just the base's move: without it a press
    // leaves mousedown alone.
    if (input->get_button_down("Fire1") && islefttouch && Allow_move_JoyStick) {
        xCenter = to_pixel(left_finger->x);
        yCenter = to_pixel(left_finger->y);
        mousedown = true;
    }
    if (input->get_button_up("Fire1")) {
        mousedown = false;
    } else if (mousedown) {
        // place_knob runs even without a finger because steer tests distance, which return_knob
        // does not refresh.
        place_knob(left_finger.value_or(screenPos));  // no finger left: the knob stays
        steer(dt);
    } else if (const std::optional<engine::Vec2> stick = stick_deflection(*input)) {
        // A full throw is 1 long and so puts the knob on the rim: 100 pixels out for a size of
        // 200.
        place_knob(center + *stick * (sizeOfBigCircle / 2));
        steer(dt);
    }

    // Checked after the steering, so a pause skips the drawing alone.
    if (shared::is_paused(world())) return;
    draw(gui, screenPos);
}

void JoystickCircle::steer(float dt) {
    // A finger resting on the centre steers nothing (not the last step again).
    dx = dy = 0;
    if (distance != 0) {
        const engine::Vec2 step = steering(dt);
        dx = step.x;
        dy = step.y;
        degreeY += dy;
    }
    if (joymissile.empty() || AllDronesAreFree) {
        if (engine::SceneObject* b = freedroneButton.get()) b->set_active(false);
        turn_carriers(*RotateXobject, *RotateYobject, dx, dy);
        return;
    }
    if (engine::SceneObject* b = freedroneButton.get()) b->set_active(true);
    // Assumed true until the loop meets a drone it can still steer; if it meets none, the next
    // call turns the carriers.
    AllDronesAreFree = true;
    for (const engine::Ref<engine::SceneObject>& ref : joymissile) {
        engine::SceneObject* drone = ref.get();
        if (!drone) continue;
        if (drone_free(*drone)) continue;
        // Same axes as turn_carriers, but one object takes both pitch and yaw.
        drone->transform().rotate({dy, dx, 0});
        AllDronesAreFree = false;
    }
}

void JoystickCircle::describe(engine::Describe<JoystickCircle>& d) {
    using J = JoystickCircle;
    describe_authored(d);
    d.field("joymissile", &J::joymissile)
        .field("zoom_factor", &J::zoom_factor)
        .field("degreeY", &J::degreeY)
        .field("freedroneButton", &J::freedroneButton)
        .field("AllDronesAreFree", &J::AllDronesAreFree)
        .field("center", &J::center)
        .field("screenPos", &J::screenPos)
        .field("distance_from_center", &J::distance_from_center)
        .field("distance", &J::distance)
        .field("mousedown", &J::mousedown)
        .field("islefttouch", &J::islefttouch)
        .field("dpi", &J::dpi)
        .field("dx", &J::dx)
        .field("dy", &J::dy);
}

}  // namespace controls
