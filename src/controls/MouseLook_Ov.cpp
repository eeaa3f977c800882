/*
 * Turns the object by the mouse axes, once the button test lets the frame through. In the two
 * modes with pitch, rotationY carries the pitch from frame to frame, positive where the
 * transform's x angle is negative, while the yaw is read back from the transform, so yaw turns
 * made elsewhere are kept.
 */
#include "controls/MouseLook_Ov.h"

#include "engine/input/input.h"
#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"

namespace controls {

void MouseLook_Ov::on_start() {
    // Physics must not turn what the mouse turns.
    if (auto* body = get_component<engine::Rigidbody>())
        body->constraints = body->constraints | engine::RigidbodyConstraints::FreezeRotation;
}

void MouseLook_Ov::on_frame() {
    const engine::Input* input = world().service<engine::Input>();
    if (!input) return;
    engine::Transform& t = transform();
    if (holdMouseButton >= 0) {
        if (!input->get_mouse_button(holdMouseButton)) return;
        if (input->get_mouse_button_down(holdMouseButton)) {
            // The look starts here: the pointer's travel to the press turns nothing, and
            // the pitch goes on from wherever other controls (the joystick) left it.
            rotationY = -engine::delta_angle(0, t.local_euler_angles().x);
            return;
        }
    }
    const float mouse_x = input->get_axis("Mouse X");
    const float mouse_y = input->get_axis("Mouse Y");
    switch (axes) {
        case RotationAxes::MouseX:
            t.rotate({0, mouse_x * sensitivityX, 0});
            break;
        case RotationAxes::MouseY:
            // The stored value is clamped, not just the angle shown: 58 plus 0.5 * 15 stops at 60,
            // and moving back takes effect at once.
            rotationY = engine::clamp(rotationY + mouse_y * sensitivityY, minimumY, maximumY);
            t.set_local_euler_angles({-rotationY, t.local_euler_angles().y, 0});
            break;
        case RotationAxes::MouseXAndY: {
            const float yaw = t.local_euler_angles().y + mouse_x * sensitivityX;
            rotationY += mouse_y * sensitivityY;
            // Roll is set to 0 here, and minimumY and maximumY play no part in this mode.
            t.set_local_euler_angles({-rotationY, yaw, 0});
            break;
        }
    }
}

void MouseLook_Ov::describe(engine::Describe<MouseLook_Ov>& d) {
    d.field("axes", &MouseLook_Ov::axes)
        .field("sensitivityX", &MouseLook_Ov::sensitivityX)
        .field("sensitivityY", &MouseLook_Ov::sensitivityY)
        .field("minimumY", &MouseLook_Ov::minimumY)
        .field("maximumY", &MouseLook_Ov::maximumY)
        .field("rotationY", &MouseLook_Ov::rotationY)
        .field("holdMouseButton", &MouseLook_Ov::holdMouseButton);
}

}  // namespace controls
