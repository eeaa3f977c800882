/*
 * Sets up a piece of debris entirely at start: body, trail, push and timed removal, with no
 * per-frame work.
 */
#include "environment/smork_trail.h"

#include "engine/physics/components/rigidbody.h"

namespace environment {

void smork_trail::on_start() {
    engine::Random& random = world().random();
    auto r = [&random] { return random.range(0.0f, 1.0f); };
    if (auto* rb = get_component<engine::Rigidbody>()) {
        rb->drag = 0;
        rb->use_gravity = true;
    }
    // Ranges from 1 to 7 and also sets the lifetime below, so wider trails last longer: 3 to 9
    // seconds.
    float end_width = r() * 6 + 1;
    if (trailRenderer) {
        trailRenderer->end_width = end_width;
        trailRenderer->start_width = r() * 0.5f + 0.1f;
        trailRenderer->time = r() * 4 + 0.3f;
        trailRenderer->set_enabled(true);
    }
    // Scales the push by 0.5 to 1.5, so a component can reach 1.5 times force; y is never
    // downward.
    const float s = r() + 0.5f;
    const engine::Vec3 push(random.range(-force, force) * s, random.range(0.0f, force) * s,
                            random.range(-force, force) * s);
    if (auto* rb = get_component<engine::Rigidbody>()) rb->add_force(push, engine::ForceMode::Force);
    world().remove(object(), end_width + 2);
}

}  // namespace environment
