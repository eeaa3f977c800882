/*
 * Spawns the fragments from a routine started at creation, all at the object's own position and
 * rotation, and pushes each with an explosion force centred on that same point.
 */
#include "damage/Fragmentation.h"

#include "damage/effects.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"

namespace damage {

void Fragmentation::on_create() { start_routine(scatter()); }

engine::Routine Fragmentation::scatter() {
    engine::World& w = world();
    const engine::Vec3 at = transform().position();
    // Ends early if the template is unset or goes away; a count of 0 spawns nothing.
    for (int i = 0; i < numFragments && fragmentPrefab; ++i) {
        engine::SceneObject* piece = spawn(w, fragmentPrefab, at, transform().rotation(), 5.0f).get();
        if (!piece) break;
        // A fragment without a rigid body still appears, but gets no push.
        if (auto* body = piece->get_component<engine::Rigidbody>()) body->add_explosion_force(explosionForce, at, 200);
        piece->set_active(true);
    }
    co_await engine::wait_seconds(disappearTime);
}

void Fragmentation::describe(engine::Describe<Fragmentation>& d) {
    d.field("fragmentPrefab", &Fragmentation::fragmentPrefab)
        .field("numFragments", &Fragmentation::numFragments)
        .field("explosionForce", &Fragmentation::explosionForce)
        .field("disappearTime", &Fragmentation::disappearTime);
}

}  // namespace damage
