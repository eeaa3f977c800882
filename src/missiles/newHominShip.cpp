/*
 * Steers at the target's x and z with height 0, and removes itself once the target is gone.
 */
#include "missiles/newHominShip.h"

#include "engine/world.h"

namespace missiles {

void newHominShip::on_physics_step() {
    engine::SceneObject* tgt = target.get();
    if (!tgt) {
        // Skips a second request if a step runs while removal is pending.
        if (!object().removal_pending()) world().remove(object());
        return;
    }
    startwithTarget = true;
    const engine::Vec3 p = tgt->transform().position();
    aim_at(engine::Vec3(p.x, 0, p.z) + inAccuracy);
    cruise();
    grow_turn_rate();
}

}  // namespace missiles
