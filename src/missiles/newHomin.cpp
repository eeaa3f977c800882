#include "missiles/newHomin.h"

#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"

namespace missiles {

void newHomin::on_physics_step() {
    engine::SceneObject* tgt = target_this_step(/*lost_kills=*/true);
    if (!tgt) return grow_turn_rate();
    lead(*tgt, kLeadFactor);
    aim_at(tgt->transform().position() + inAccuracy + sp);
    if (glm::length(dir) >= kTerminalRadius) {
        cruise();
        if (engine::Rigidbody* rb = body()) currentSpeed = rb->velocity();
        cruised_ = true;
    } else {
        // Inside the radius before any cruise step: keep the speed it has (its nominal
        // cruise speed if it has none yet) rather than stopping in mid-air.
        if (!cruised_) {
            engine::Rigidbody* rb = body();
            currentSpeed = rb ? rb->velocity() : engine::Vec3(0.0f);
            if (glm::length(currentSpeed) <= 0.00001f)
                currentSpeed = transform().forward() * (static_cast<float>(MissileSpeed) * dt());
            cruised_ = true;
        }
        set_velocity(engine::normalise(dir) * glm::length(currentSpeed));
    }
    grow_turn_rate();
}

}  // namespace missiles
