/*
 * Homes with a scatter drawn once in on_start, so the aim point keeps a steady offset instead of
 * jittering. Each step with a target leads it, raises MissileSpeed, and only then aims and
 * cruises, so the cruise uses the new speed.
 */
#include "missiles/newHomingKheibarShekan.h"

#include <climits>
#include <cmath>

#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"
#include "missiles/warning_display.h"

namespace missiles {

// The launch steps wait for on_start: launchers set `target` after the copy is made, and
// a carrier's sub-missiles launch only when they are switched on.
void newHomingKheibarShekan::on_start() {
    const engine::Vec3 r = world().random().inside_unit_sphere();
    // Each axis lies within PositionError of zero, up to 200 either way by default; height gets no
    // scatter.
    noiseposition = engine::Vec3(r.x * PositionError, 0, r.z * PositionError);
    if (!target)
        if (engine::SceneObject* lock = current_lock()) target = lock->ref();
    if (!target) world().remove(object(), kNoTargetLifetime);
    engine::Rigidbody& rb = engine::get_or_add_rigidbody(object());
    rb.use_gravity = false;
    // Continuous detection keeps a fast body from passing through thin colliders between steps.
    rb.collision_detection = engine::CollisionDetection::Continuous;
    if (engine::SceneObject* display = hoshdar(world())) show_message(*display, WarningMessage);
}

// At speed 1550 and a step of 0.02 s the gain is 3.1; the fraction is dropped and the speed
// becomes 1553.
void newHomingKheibarShekan::build_up_speed() {
    const float gain = dt() * static_cast<float>(MissileSpeed) * kGrowth;
    if (!std::isfinite(gain)) return;
    // The gain is limited before the cast and the sum is made in long long, so neither can
    // overflow.
    const long long step = gain >= static_cast<float>(INT_MAX) ? INT_MAX
                           : gain <= static_cast<float>(INT_MIN) ? INT_MIN
                                                                 : static_cast<long long>(gain);
    const long long next = static_cast<long long>(MissileSpeed) + step;
    MissileSpeed = next > INT_MAX ? INT_MAX : next < INT_MIN ? INT_MIN : static_cast<int>(next);
}

void newHomingKheibarShekan::on_physics_step() {
    engine::SceneObject* tgt = target_this_step(/*lost_kills=*/false);
    if (!tgt) return grow_turn_rate();
    lead(*tgt, kLeadFactor);
    v3Temp = tgt->transform().position();
    if (v3Temp.y > kHighTarget) {
        v3Temp.y = 0;
        // The scatter is not drawn again, so it stays zero even if the target later drops to 10 or
        // lower.
        noiseposition = engine::Vec3(0.0f);
    }
    build_up_speed();
    aim_at(v3Temp + inAccuracy + sp + noiseposition);
    cruise();
    grow_turn_rate();
}

void newHomingKheibarShekan::describe(engine::Describe<newHomingKheibarShekan>& d) {
    describe_family(d);
    d.field("PositionError", &newHomingKheibarShekan::PositionError)
        .field("noiseposition", &newHomingKheibarShekan::noiseposition)
        .field("WarningMessage", &newHomingKheibarShekan::WarningMessage)
        .field("v3Temp", &newHomingKheibarShekan::v3Temp);
}

}  // namespace missiles
