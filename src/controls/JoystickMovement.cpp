#include "controls/JoystickMovement.h"

#include "controls/joystick_common.h"
#include "engine/input/input.h"

namespace controls {

void JoystickMovement::on_start() {
    center = screenPos = {static_cast<float>(xCenter), static_cast<float>(yCenter)};
    distance_from_center = {0, 0};
    big_ = sprite_texture(world(), Big_CircleImage);
    small_ = sprite_texture(world(), Small_CircleImage);
}

void JoystickMovement::on_gui(engine::Gui& gui) {
    if (!RotateXobject || !RotateYobject) return;
    const engine::Input* input = world().service<engine::Input>();
    if (!input) return;
    const float dt = world().time().delta();
    const engine::Vec2 mouse = gui.event().mouse_position;

    center = {static_cast<float>(xCenter), static_cast<float>(yCenter)};
    return_knob(screenPos, distance_from_center, center, Soft_Return_to_Center, Speed_of_Return_to_Center, dt);

    if (input->get_button_down("Fire1")) {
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
        screenPos = mouse;
        distance_from_center = screenPos - center;
        distance = glm::length(distance_from_center);
        if (distance >= 2 * sizeOfBigCircle) {
            distance = 0;
            screenPos = center;
            distance_from_center = {0, 0};  // the knob is back on the centre
        }
        knob = screenPos;
        if (distance >= sizeOfBigCircle / 2 && distance > 0)
            knob = center + distance_from_center / distance * (sizeOfBigCircle / 2);
    }

    gui.draw_texture(square_at({static_cast<float>(xCenter), static_cast<float>(yCenter)}, sizeOfBigCircle), big_);
    gui.draw_texture(square_at(knob, sizeOfSmallCircle), small_);

    if (distance != 0 && distance <= 2 * sizeOfBigCircle)
        turn_carriers(*RotateXobject, *RotateYobject, distance_from_center.x * dt * zoom_factor / kPixelsPerDegree,
                      distance_from_center.y * dt * zoom_factor / kPixelsPerDegree);
}

void JoystickMovement::describe(engine::Describe<JoystickMovement>& d) {
    using J = JoystickMovement;
    d.field("Big_CircleImage", &J::Big_CircleImage)
        .field("Small_CircleImage", &J::Small_CircleImage)
        .field("RotateXobject", &J::RotateXobject)
        .field("RotateYobject", &J::RotateYobject)
        .field("xCenter", &J::xCenter)
        .field("yCenter", &J::yCenter)
        .field("Allow_move_JoyStick", &J::Allow_move_JoyStick)
        .field("Soft_Return_to_Center", &J::Soft_Return_to_Center)
        .field("Speed_of_Return_to_Center", &J::Speed_of_Return_to_Center)
        .field("sizeOfBigCircle", &J::sizeOfBigCircle)
        .field("sizeOfSmallCircle", &J::sizeOfSmallCircle)
        .field("zoom_factor", &J::zoom_factor)
        .field("center", &J::center)
        .field("mousedown", &J::mousedown)
        .field("screenPos", &J::screenPos)
        .field("distance_from_center", &J::distance_from_center)
        .field("distance", &J::distance);
}

}  // namespace controls
