/*
 * Releases the missiles carried under an object. EnableHomingOnMissile only raises a flag; from
 * then on each frame switches the carrier's animation off and frees the homing missiles still
 * below it, while a routine started once waits to remove the carrier. Freed missiles are no longer
 * children, so later frames do not find them again.
 */
#include "missiles/EnableNewHoming.h"

#include "engine/animation/animation.h"
#include "engine/physics/components/collider.h"
#include "engine/world.h"
#include "missiles/newHomingKheibarShekan.h"
#include "missiles/smoke.h"

namespace missiles {

void EnableNewHoming::EnableSmokeOfMissile() {
    std::vector<smoke*> smokes;
    object().get_components_in_children(smokes, true);
    for (smoke* s : smokes)
        if (engine::SceneObject* o = s->smokeOfMissile.get()) o->set_active(true);
}

void EnableNewHoming::on_frame() {
    if (!enable) return;
    ti += world().time().delta();
    if (auto* a = get_component<engine::Animation>()) a->set_enabled(false);
    found_.clear();
    object().get_components_in_children(found_, true);
    for (newHomingKheibarShekan* h : found_) {
        engine::SceneObject& sub = h->object();
        // A homing component on the carrier itself is passed over, so the carrier is neither armed
        // nor detached.
        if (&sub == &object()) continue;
        h->set_enabled(true);
        // Must happen before the carrier is removed, so that the missile no longer hangs under it
        // by then.
        sub.transform().set_parent(nullptr, true);
        if (auto* box = sub.get_component<engine::BoxCollider>()) box->set_enabled(true);
    }
    found_.clear();
    // This code runs every frame; `done` keeps it from starting a second removal timer.
    if (!done) {
        done = true;
        start_routine(end_carrier());
    }
}

engine::Routine EnableNewHoming::end_carrier() {
    co_await engine::wait_seconds(kCarrierLifetime);
    world().remove(object());
}

void EnableNewHoming::describe(engine::Describe<EnableNewHoming>& d) {
    d.field("enable", &EnableNewHoming::enable)
        .field("done", &EnableNewHoming::done)
        .field("ti", &EnableNewHoming::ti)
        .op("EnableHomingOnMissile", &EnableNewHoming::EnableHomingOnMissile)
        .op("EnableSmokeOfMissile", &EnableNewHoming::EnableSmokeOfMissile);
}

}  // namespace missiles
