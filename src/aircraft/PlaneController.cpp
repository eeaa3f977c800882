/*
 * Flies an object from held keys: each frame reads roll and pitch anew, applies them as rotations
 * and then moves the object along its new heading.
 */
#include "aircraft/PlaneController.h"

#include "engine/input/input.h"
#include "engine/world.h"

namespace aircraft {

void PlaneController::on_frame() {
    // Cleared each frame because the keys below only set values. When both keys of a pair are
    // held, the later test wins: E over Q, S over W.
    rollInput = pitchInput = 0;
    if (const engine::Input* in = world().service<engine::Input>()) {
        if (in->get_key("q")) rollInput = -1;
        if (in->get_key("e")) rollInput = 1;
        if (in->get_key("w")) pitchInput = 1;
        if (in->get_key("s")) pitchInput = -1;
    }
    const float dt = world().time().delta();
    engine::Transform& t = transform();
    t.rotate({0, 0, -rollInput * rollSpeed * dt});
    t.rotate({-pitchInput * pitchSpeed * dt, 0, 0});
    t.rotate({0, rollInput * turnFactor * dt, 0});
    // Moved after turning, so this frame's input already bends the path.
    t.set_position(t.position() + t.forward() * (moveSpeed * dt));
}

void PlaneController::describe(engine::Describe<PlaneController>& d) {
    d.field("moveSpeed", &PlaneController::moveSpeed)
        .field("pitchSpeed", &PlaneController::pitchSpeed)
        .field("rollSpeed", &PlaneController::rollSpeed)
        .field("turnFactor", &PlaneController::turnFactor)
        .field("rollInput", &PlaneController::rollInput)
        .field("pitchInput", &PlaneController::pitchInput);
}

}  // namespace aircraft
