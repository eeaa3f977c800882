/*
 * Answers a hit by counting it, playing the knock and throwing the item's body upwards with a
 * random sideways drift.
 */
#include "platform/fps_kit/ItemImpact.h"

#include "engine/audio/audio_system.h"
#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/random.h"
#include "engine/world.h"

namespace platform {

void ItemImpact::ImpactReceived() {
    ++impacts;
    const engine::Vec3 at = transform().position();
    if (!knockSound.empty()) engine::audio(world()).play_clip_at_point(knockSound.resolve(world()), at, 0.5f);
    auto* body = get_component<engine::Rigidbody>();
    // The count and the knock have already happened, so fixed items still react to hits.
    if (!body || body->is_kinematic) return;
    const engine::Vec2 side = world().random().inside_unit_circle();
    // With pushSpeed 4 this adds 4 units/s up and at most 4 sideways, whatever the mass.
    body->add_force(engine::Vec3(side.x, 1, side.y) * pushSpeed, engine::ForceMode::VelocityChange);
}

void ItemImpact::describe(engine::Describe<ItemImpact>& d) {
    d.field("pushSpeed", &ItemImpact::pushSpeed)
        .field("knockSound", &ItemImpact::knockSound)
        .field("impacts", &ItemImpact::impacts)
        .op("ImpactReceived", &ItemImpact::ImpactReceived);
}

}  // namespace platform
