/*
 * Sets fire to what stands near a blast. Init stores the flame template and starts spread(), which
 * waits, queries the colliders within distance, hangs a scaled flame on each one's object and then
 * removes its own object.
 */
#include "damage/ExpController.h"

#include "damage/blast_seams.h"
#include "damage/effects.h"
#include "engine/math.h"

namespace damage {

void ExpController::Init(engine::Ref<engine::SceneObject> fire_template) {
    fire = std::move(fire_template);
    start_routine(spread());
}

engine::Routine ExpController::spread() {
    co_await engine::wait_seconds(0.1f);
    engine::World& w = world();
    const engine::Vec3 at = transform().position();
    colliders_near(w, at, distance, kDefaultQueryLayers, found_);
    for (engine::Collider* c : found_) {
        // The template may vanish during the wait or the loop; then no more flames are made, but
        // the cleanup below still runs.
        if (!fire) break;
        engine::SceneObject& victim = c->object();
        const engine::Vec3 p = victim.transform().position();
        engine::SceneObject* flame = spawn(w, fire, p, engine::identity_rotation()).get();
        if (!flame) continue;
        flame->transform().set_parent(&victim, true);
        // Twice the template's size at ratio 0, its own size at 0.5, nothing at 1.
        const float f = 2.0f * (1.0f - distance_ratio(engine::distance(at, p), distance));
        flame->transform().set_local_scale(flame->transform().local_scale() * f);
    }
    found_.clear();
    w.remove(object());
}

void ExpController::describe(engine::Describe<ExpController>& d) {
    d.field("fire", &ExpController::fire)
        .field("distance", &ExpController::distance)
        .field("damageByDistance", &ExpController::damageByDistance)
        .op("Init", &ExpController::Init);
}

}  // namespace damage
