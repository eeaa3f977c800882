/*
 * Small shared acts for projectiles and blasts: name tests, sound, smoke that outlives its owner,
 * and damage to objects with living hit points. soldier_blast goes through hurt, so direct and
 * area hits apply damage in the same way.
 */
#include "damage/effects.h"

#include <vector>

#include "damage/EnemyHealth.h"
#include "damage/engine_seams.h"
#include "engine/audio/audio_system.h"
#include "engine/math.h"

namespace damage {

// substr stops at the end of s, so a text shorter than the prefix compares unequal instead of
// failing.
bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Whole names are compared, case included: "Terrain2" counts as Other.
Surface surface_of(const engine::SceneObject& hit) {
    if (hit.name() == "Terrain") return Surface::Terrain;
    if (hit.name() == "sea") return Surface::Sea;
    if (hit.name() == "ShooterTankPowerFire") return Surface::Player;
    return Surface::Other;
}

engine::Quat facing_up() { return engine::look(engine::Vec3(0, 1, 0), engine::Vec3(0, 0, -1)); }

void play_at(engine::World& world, const engine::ClipRef& clip, engine::Vec3 position, float volume) {
    if (clip.empty()) return;
    engine::audio(world).play_clip_at_point(clip.resolve(world), position, volume);
}

void release_smoke(engine::SceneObject& smoke, float seconds) {
    // Detached first, so that removing the former parent does not take the smoke with it.
    smoke.transform().set_parent(nullptr);
    stop_particles(smoke);
    smoke.world().remove(smoke, seconds);
}

void free_trailing_smoke(engine::SceneObject& own) {
    // Gathered before any release, because release_smoke reparents the child and would change the
    // list being walked.
    std::vector<engine::SceneObject*> smoke;
    for (engine::SceneObject* c : own.transform().children())
        if (c->name() == "WhiteSmokeSmall") smoke.push_back(c);
    for (engine::SceneObject* s : smoke) release_smoke(*s, 3);
}

void hurt(engine::SceneObject& target, std::string_view tag) {
    if (EnemyHealth* health = living_health(&target)) {
        // The tag has to be in place before ApplyDamage runs, so that the damage is handled with
        // the right destroyer known.
        health->destroyer_tag.assign(tag);
        health->ApplyDamage();
    }
}

void soldier_blast(engine::SceneObject& own, float radius) {
    engine::World& world = own.world();
    std::vector<engine::SceneObject*> enemies;
    world.find_all_with_tag("Enemy", enemies);
    const engine::Vec3 centre = own.transform().position();
    for (engine::SceneObject* e : enemies) {
        if (!starts_with(e->name(), "Sarbaz") || !living_health(e)) continue;
        // The limit is strict: with radius 10, a soldier at exactly 10 is spared.
        if (!(engine::distance(e->transform().position(), centre) < radius)) continue;
        e->transform().look_at(centre);
        hurt(*e, own.tag());
    }
}

}  // namespace damage
