/*
 * Reuses the object's constant force or adds one, then zeroes its force once the delay counted
 * from ti is over.
 */
#include "damage/one_off_push.h"

#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"
#include "shared/counter_text.h"

namespace damage {

const float* OneOffPush::body_mass() const {
    const auto* body = get_component<engine::Rigidbody>();
    return body ? &body->mass : nullptr;
}

float OneOffPush::truncated(float mass) { return static_cast<float>(shared::to_int_clamped(mass)); }

void OneOffPush::begin(engine::Vec3 force) {
    engine::ConstantForce* push = get_component<engine::ConstantForce>();
    if (!push) push = &world().add<engine::ConstantForce>(object());
    push->force = force;
    pushing_ = true;
}

void OneOffPush::on_frame() {
    // Clearing pushing_ below makes the reset happen once per push, so a force set later by other
    // code is left alone.
    if (!pushing_ || !(world().time().time() - ti > 0.05)) return;
    if (auto* push = get_component<engine::ConstantForce>()) push->force = engine::Vec3(0.0f);
    pushing_ = false;
}

}  // namespace damage
