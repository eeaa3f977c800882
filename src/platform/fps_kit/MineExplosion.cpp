/*
 * Turns a character's touch or a direct call into a single blast. Detonate plays the sound and
 * effect, collects what lies in the radius, then damages and pushes each victim in turn before
 * removing the mine.
 */
#include "platform/fps_kit/MineExplosion.h"

#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/math.h"
#include "engine/physics/components/character_controller_component.h"
#include "engine/physics/components/physics_3d_system.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"
#include "platform/fps_kit/kit_damage.h"

namespace platform {

void MineExplosion::on_trigger_enter(engine::Collider& other) {
    // Only character controllers set it off; a loose item rolling in does nothing.
    if (dynamic_cast<engine::CharacterControllerComponent*>(&other)) Detonate();
}

void MineExplosion::Detonate() {
    if (detonated) return;
    // Set before any damage goes out, so a blast that comes back from a neighbour returns at once.
    detonated = true;
    engine::World& w = world();
    const engine::Vec3 at = transform().position();
    if (!explosionSound.empty()) engine::audio(w).play_clip_at_point(explosionSound.resolve(w), at, 1.0f);
    if (explosionEffect) {
        engine::Ref<engine::SceneObject> fx = w.instantiate(explosionEffect);
        if (engine::SceneObject* f = fx.get()) {
            f->transform().set_position(at);
            w.remove(*f, effectLifeTime);
        }
    }
    if (radius > 0) {
        engine::physics(w).overlap_sphere(at, radius, engine::kDefaultQueryLayers, found_, engine::QueryTriggers::Ignore);
        // Gather handles first: a victim's reaction may remove objects.
        std::vector<std::pair<engine::Ref<engine::SceneObject>, engine::Vec3>> victims;
        for (engine::Collider* c : found_)
            if (&c->object() != &object()) victims.emplace_back(c->object().ref(), c->transform().position());
        found_.clear();
        for (auto& [ref, where] : victims) {
            engine::SceneObject* v = ref.get();
            // An earlier victim's reaction may have removed this one.
            if (!v) continue;
            // Falls off linearly: at 2 units of a radius of 5, 200 becomes 120. The clamp covers a
            // large collider that reaches into the radius while its origin lies outside.
            const float amount = explosionDamage * engine::clamp01(1.0f - engine::distance(where, at) / radius);
            // Less than one point is not dealt, though the push below still happens.
            if (amount >= 1) damage_by_layer(*v, amount, {0, 0, 0}, at);
            // The force is multiplied by the mass because an impulse is divided by it, so light
            // and heavy bodies gain the same speed.
            if (auto* body = v->get_component<engine::Rigidbody>(); body && !body->is_kinematic)
                body->add_explosion_force(blastForce * body->mass, at, radius, 1.0f, engine::ForceMode::Impulse);
        }
    }
    w.remove(object());
}

void MineExplosion::describe(engine::Describe<MineExplosion>& d) {
    d.field("explosionDamage", &MineExplosion::explosionDamage)
        .field("radius", &MineExplosion::radius)
        .field("blastForce", &MineExplosion::blastForce)
        .field("explosionEffect", &MineExplosion::explosionEffect)
        .field("effectLifeTime", &MineExplosion::effectLifeTime)
        .field("explosionSound", &MineExplosion::explosionSound)
        .field("detonated", &MineExplosion::detonated)
        .op("Detonate", &MineExplosion::Detonate);
}

}  // namespace platform
