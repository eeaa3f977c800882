/*
 * Takes a character's hits and runs its death once: ApplyDamage brings the attacker's position,
 * TakeDamage a bare amount, and both reach die() when the hit points run out.
 */
#include "platform/fps_kit/CharacterDamage.h"

#include "engine/audio/audio_system.h"
#include "engine/world.h"
#include "platform/fps_kit/NpcTargeting.h"

namespace platform {

// The range factor compounds: two hits make it 9 times the start, and the killing hit multiplies
// it too.
void CharacterDamage::ApplyDamage(float amount, engine::Vec3, engine::Vec3 from) {
    if (dead || !(amount > 0)) return;
    lastAttacker = from;
    hitPoints -= amount;
    // A wounded soldier looks for the player from much farther away.
    if (auto* brain = object().get_component<NpcTargeting>()) brain->attackRange *= 3;
    if (!(hitPoints > 0)) die();
}

// Bound to the "ApplyDamage" op; lastAttacker then becomes the character's own position.
void CharacterDamage::TakeDamage(float amount) { ApplyDamage(amount, {0, 0, 0}, transform().position()); }

void CharacterDamage::die() {
    dead = true;
    // Overkill is dropped: 10 left minus 25 would be -15.
    hitPoints = 0;
    const engine::Vec3 at = transform().position();
    if (!dieSound.empty()) engine::audio(world()).play_clip_at_point(dieSound.resolve(world()), at, 1.0f);
    if (deadBody) {
        engine::Ref<engine::SceneObject> body = world().instantiate(deadBody);
        if (engine::SceneObject* b = body.get()) b->transform().set_position_and_rotation(at, transform().rotation());
    }
    world().remove(object());
}

void CharacterDamage::describe(engine::Describe<CharacterDamage>& d) {
    d.field("hitPoints", &CharacterDamage::hitPoints)
        .field("maxHitPoints", &CharacterDamage::maxHitPoints)
        .field("deadBody", &CharacterDamage::deadBody)
        .field("dieSound", &CharacterDamage::dieSound)
        .field("lastAttacker", &CharacterDamage::lastAttacker)
        .field("dead", &CharacterDamage::dead)
        .op("ApplyDamage", &CharacterDamage::TakeDamage);
}

}  // namespace platform
