/*
 * Wears hit points down with each ApplyDamage call and, on the one that uses them up, swaps the
 * object for its broken copy in a single pass.
 */
#include "platform/fps_kit/BreakableObject.h"

#include "engine/audio/audio_system.h"
#include "engine/world.h"

namespace platform {

void BreakableObject::ApplyDamage(float amount) {
    // The negated test also turns away a NaN amount.
    if (broken || !(amount > 0)) return;
    hitPoints -= amount;
    // Exactly 0 breaks it: from 50, two hits of 25 are enough.
    if (hitPoints > 0) return;
    broken = true;
    const engine::Vec3 at = transform().position();
    if (!breakSound.empty()) engine::audio(world()).play_clip_at_point(breakSound.resolve(world()), at, 1.0f);
    if (brokenObject) {
        engine::Ref<engine::SceneObject> pieces = world().instantiate(brokenObject);
        if (engine::SceneObject* p = pieces.get()) {
            p->transform().set_position_and_rotation(at, transform().rotation());
            world().remove(*p, brokenLifeTime);
        }
    }
    // Comes last, since the steps above still read this object's pose.
    world().remove(object());
}

void BreakableObject::describe(engine::Describe<BreakableObject>& d) {
    d.field("hitPoints", &BreakableObject::hitPoints)
        .field("brokenObject", &BreakableObject::brokenObject)
        .field("brokenLifeTime", &BreakableObject::brokenLifeTime)
        .field("breakSound", &BreakableObject::breakSound)
        .field("broken", &BreakableObject::broken)
        .op("ApplyDamage", &BreakableObject::ApplyDamage);
}

}  // namespace platform
