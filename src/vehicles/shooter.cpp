/*
 * Launches a bullet copy on each frame that passes the dev-key and W checks. The copy starts with
 * the shooter's position and rotation, gets a rigid body added, and flies along its own forward
 * axis at kShotSpeed.
 */
#include "vehicles/shooter.h"

#include "engine/input/input.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"

namespace vehicles {

void shooter::on_frame() {
    if (!world().dev_keys()) return;
    const engine::Input* input = world().service<engine::Input>();
    if (!input || !input->get_key("w")) return;
    const engine::Ref<engine::SceneObject> copy =
        world().instantiate(bulletPrefab, transform().position(), transform().rotation());
    if (!copy) return;
    engine::Rigidbody& body = *copy->add_component<engine::Rigidbody>();
    body.set_velocity(copy->transform().forward() * kShotSpeed);
}

void shooter::describe(engine::Describe<shooter>& d) { d.field("bulletPrefab", &shooter::bulletPrefab); }

}  // namespace vehicles
