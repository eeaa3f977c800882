/*
 * Runs one homing step per physics step: fetch the target, lead it, aim, then set the velocity for
 * cruise or close range. The turn rate grows on both paths, with or without a target.
 */
#include "missiles/HomingKhordad.h"

#include "engine/math.h"
#include "engine/world.h"

namespace missiles {

void HomingKhordad::on_physics_step() {
    engine::SceneObject* tgt = target_this_step(/*lost_kills=*/false);
    if (!tgt) return grow_turn_rate();
    lead(*tgt, kLeadFactor, true);
    aim_at(tgt->transform().position() + inAccuracy + sp + engine::Vec3(0, 0.5f, 0));
    // Close in, a MissileSpeed of 10000 gives a speed of 10000 / 400 = 25.
    if (glm::length(dir) >= kTerminalRadius) cruise();
    else set_velocity(engine::normalise(dir) * (static_cast<float>(MissileSpeed) / kTerminalDivisor));
    grow_turn_rate();
}

}  // namespace missiles
