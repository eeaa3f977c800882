/*
 * Looks up its body once at start and, on each physics step, turns the virtual axes into a force
 * on it. Without a body nothing happens.
 */
#include "controls/FloatingPlayer2DController.h"

#include "platform/virtual_input.h"

namespace controls {

void FloatingPlayer2DController::on_start() { myBody = get_component<engine::Rigidbody2D>(); }

void FloatingPlayer2DController::on_physics_step() {
    engine::Rigidbody2D* body = myBody.get();
    if (!body) return;
    const platform::VirtualInput& in = platform::virtual_input(world());
    // Boost scales both axes: with the defaults, a full axis gives 5 * 2 = 10 instead of 5.
    const float m = in.get_button("Boost") ? boostMultiplier : 1.0f;
    body->add_force({in.get_axis("Horizontal") * moveForce * m, in.get_axis("Vertical") * moveForce * m});
}

void FloatingPlayer2DController::describe(engine::Describe<FloatingPlayer2DController>& d) {
    d.field("moveForce", &FloatingPlayer2DController::moveForce)
        .field("boostMultiplier", &FloatingPlayer2DController::boostMultiplier)
        .field("myBody", &FloatingPlayer2DController::myBody);
}

}  // namespace controls
