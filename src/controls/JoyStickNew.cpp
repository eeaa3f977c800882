/*
 * Converts the two virtual axes into yaw and pitch steps on each physics step; with a carrier
 * missing it does nothing.
 */
#include "controls/JoyStickNew.h"

#include "controls/joystick_common.h"
#include "platform/virtual_input.h"

namespace controls {

void JoyStickNew::on_physics_step() {
    if (!RotateXobject || !RotateYobject) return;
    const platform::VirtualInput& in = platform::virtual_input(world());
    const float dt = world().time().delta();
    const float h = in.get_axis("Horizontal");
    const float v = in.get_axis("Vertical");
    // At moveForce 5 and a 0.02 s step, a full axis turns 0.1 degrees; the minus makes a positive
    // Vertical lower the pitch angle.
    turn_carriers(*RotateXobject, *RotateYobject, h * moveForce * dt, -v * moveForce * dt);
}

void JoyStickNew::describe(engine::Describe<JoyStickNew>& d) {
    d.field("moveForce", &JoyStickNew::moveForce)
        .field("RotateXobject", &JoyStickNew::RotateXobject)
        .field("RotateYobject", &JoyStickNew::RotateYobject);
}

}  // namespace controls
