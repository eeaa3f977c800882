/*
 * Start hooks here act once, while frame hooks renew their motion each frame; the two that drive a
 * rigid body do nothing on an object without one.
 */
#include "environment/motion.h"

#include <algorithm>

#include "engine/physics/physics_types.h"

namespace environment {

void forceImpulse::on_start() {
    if (auto* rb = get_component<engine::Rigidbody>()) rb->add_force({0, 0, 1}, engine::ForceMode::Impulse);
}

void speed::on_frame() {
    if (auto* rb = get_component<engine::Rigidbody>()) rb->set_velocity(transform().forward() * speedOfObject);
}

void SlowDown::on_frame() {
    const float dt = world().time().delta();
    // From sp 0, a 0.02 s frame gives 0.3, then a drop of 0.006; an sp above downSpeed is cut at
    // once.
    sp = std::min(sp + 15.0f * dt, downSpeed);
    transform().translate(engine::Vec3(0, -sp * dt, 0));  // own axes
}

void ConstantRotate::describe(engine::Describe<ConstantRotate>& d) {
    d.field("amount", &ConstantRotate::amount).field("space", &ConstantRotate::space);
}

void rotateRandomTree::on_start() {
    engine::Random& random = world().random();
    const int i = random.range(-4, 4), j = random.range(-4, 4);
    const float r = random.range(0.0f, 1.0f);
    // With i = -2, r = 0.5 and j = 1 the turn is (-6, 1.5, 3) degrees.
    transform().rotate(engine::Vec3(static_cast<float>(i) * 3, r * 3, static_cast<float>(j) * 3));
    transform().set_local_scale(engine::Vec3(random.range(0.0f, 1.0f) + Scale));
}

}  // namespace environment
