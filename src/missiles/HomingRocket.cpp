/*
 * Steers before it moves: each frame it aims at the target plus a fresh random offset, turns by a
 * limited amount, then advances along the new nose. The offset is a distance of up to `turbulence`
 * units, so it bends the aim more the closer the target is.
 */
#include "missiles/HomingRocket.h"

#include <algorithm>

#include "engine/math.h"
#include "engine/world.h"

namespace missiles {

void HomingRocket::on_create() {
    if (!target) target = engine::Ref<engine::SceneObject>(world().find("Mytank"));
}

void HomingRocket::on_frame() {
    const float dt = world().time().delta();
    engine::Transform& t = transform();
    if (engine::SceneObject* tgt = target.get()) {
        const engine::Vec3 shake = world().random().inside_unit_sphere() * turbulence;
        const engine::Quat to = engine::look(engine::normalise(tgt->transform().position() - t.position() + shake));
        const engine::Quat from = t.rotation();
        // Nearly equal rotations (cosine of the half-angle above 0.999999) snap.
        const float half_cos = std::abs(glm::dot(from, to));
        const float angle = engine::angle(from, to);
        // The turn allowed this frame divided by the whole angle is the slerp fraction: 90 * 0.02
        // / 18 = 0.1 of the way. The min stops the turn at the aim instead of past it, and the
        // test on `angle` avoids dividing by zero.
        if (half_cos <= 0.999999f && angle > 0) t.set_rotation(engine::slerp(from, to, std::min(1.0f, rocketTurnSpeed * dt / angle)));
        else t.set_rotation(to);
    }
    t.set_position(t.position() + t.forward() * (rocketSpeed * dt));
}

void HomingRocket::describe(engine::Describe<HomingRocket>& d) {
    d.field("target", &HomingRocket::target)
        .field("rocketTurnSpeed", &HomingRocket::rocketTurnSpeed)
        .field("rocketSpeed", &HomingRocket::rocketSpeed)
        .field("turbulence", &HomingRocket::turbulence);
}

}  // namespace missiles
