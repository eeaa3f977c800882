/*
 * Takes hits for an enemy, turns them into score and runs its death once. ApplyDamage and
 * TakeDamageByExplosionWave both lower health, add to the score and end in checkHealth, which sets
 * dead_ the first time health is 0 or less. Soldiers, big ships and other enemies then part ways
 * by the prefix of their object's name. For a big ship checkHealth only raises explotionStart;
 * on_frame then steps through the explosions and hands over to finish_big_ship for the wreck and
 * the removal.
 */
#include "damage/EnemyHealth.h"

#include <algorithm>

#include "damage/effects.h"
#include "damage/engine_seams.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/world.h"
#include "mission/ScoreCalculate.h"
#include "shared/counter_text.h"

namespace damage {

// Accepts null, so callers can pass the result of a lookup straight in.
EnemyHealth* living_health(engine::SceneObject* o) {
    EnemyHealth* h = o ? o->get_component<EnemyHealth>() : nullptr;
    return h && !h->dead() ? h : nullptr;
}

// Without an object named "Emtiaz" the field keeps what the scene gave it, and add_score does
// nothing while it is null.
void EnemyHealth::on_create() {
    if (engine::SceneObject* score = world().find("Emtiaz")) textEmtiaz = score->get_component<platform::RtlText>();
}

// "Missile" and "EnemyMissile" share one amount. The value comes back as set, negative or not;
// ApplyDamage does the clamping.
int EnemyHealth::damage_for(std::string_view tag) const {
    if (tag == "ScudTag") return ScudDamage;
    if (tag == "Missile") return Missile_damage;
    if (tag == "Bullet") return bullet_damage;
    if (tag == "MissileJoystickTag") return MissileJoystickDamage;
    if (tag == "EnemyMissile") return Missile_damage;
    return 0;
}

// The sum is formed in 64 bits and then saturated, so a large score stops at the int limit instead
// of wrapping.
void EnemyHealth::add_score(long long amount) {
    if (platform::RtlText* score = textEmtiaz.get()) {
        // A score that is not a number is left alone rather than restarted from 0.
        if (std::optional<int> shown = score->value())
            score->set_number(shared::saturate(static_cast<long long>(*shown) + amount));
    }
}

// Damage never heals: a negative amount (a scene value or a message) counts as 0.
void EnemyHealth::ApplyDamage() {
    if (dead_) return;
    const int old = health;
    // Health may fall below 0, and the score gets the whole loss: at health 30 a hit of 50 leaves
    // -20 and adds 50.
    health = shared::saturate(static_cast<long long>(health) - std::max(0, damage_for(destroyer_tag)));
    add_score(static_cast<long long>(old) - health);
    checkHealth();
}

// Scores ten points per point of damage, where ApplyDamage gives one: a wave of 20 takes 20 health
// and adds 200.
void EnemyHealth::TakeDamageByExplosionWave(int damage) {
    if (dead_) return;
    damage = std::max(0, damage);
    health = shared::saturate(static_cast<long long>(health) - damage);
    add_score(static_cast<long long>(damage) * 10);
    checkHealth();
}

void EnemyHealth::checkHealth() {
    if (health > 0 || dead_) return;
    // Set before any of the death steps, so a second call returns above and the enemy is counted
    // and scored only once.
    dead_ = true;
    engine::World& w = world();
    engine::SceneObject& own = object();
    const bool soldier = starts_with(own.name(), "Sarbaz");
    const bool big_ship = starts_with(own.name(), "BigShip");
    const engine::Vec3 position = transform().position();

    // Only objects tagged "Enemy" lower the "EnemyNumber" counter; the steps below run for any
    // tag.
    if (own.compare_tag("Enemy")) {
        shared::take_from_counter(w.find("EnemyNumber"), 1);
        // A big ship keeps the component to run its explosions; dead_ already refuses damage.
        if (!big_ship) w.remove(*this);
    }
    if (const auto& clip = ExplosionSound.resolve(w); clip && clip->length() > 0)
        engine::audio(w).play_clip_at_point(clip, position, soldier ? 1.0f : 0.2f);
    if (engine::SceneObject* ok = w.find("ScoreOK"))
        if (auto* counter = ok->get_component<mission::ScoreCalculate>()) counter->add_one();
    engine::SceneObject& marker = w.create("deadPoint");
    marker.transform().set_position(position);
    deadPoint = &marker;

    // The ship stays in place while its explosions run; finish_big_ship later removes both it and
    // the marker.
    if (big_ship) {
        explotionStart = true;
        return;
    }
    // A soldier's body stays 5 s for the death animation and leaves no wreck; anything else goes
    // without delay and is replaced by one.
    w.remove(own, soldier ? 5.0f : 0.0f);
    if (!soldier) destroyedGo = spawn(w, destroyed_Object, position, transform().rotation(), DestroyedTime);
    w.remove(marker, 5);
    if (soldier) {
        if (auto* animator = get_component<engine::Animator>()) animator->set_bool("death1", true);
        stop_navigation(own);
    }
}

void EnemyHealth::on_frame() {
    if (!explotionStart) return;
    ti += world().time().delta();
    // ti starts at 1 by default, so the first explosion comes on the first frame after death and
    // the next ones at least half a second apart.
    if (ti >= 0.5f) {
        ti = 0;
        if (index >= 0 && static_cast<size_t>(index) < explosions.size()) {
            // An entry whose object is gone still uses up its half-second turn.
            if (engine::SceneObject* e = explosions[static_cast<size_t>(index)].get()) e->set_active(true);
            ++index;
        }
    }
    // Checked every frame, so an empty list finishes at once and a full one in the same frame as
    // its last explosion.
    if (index < 0 || static_cast<size_t>(index) >= explosions.size()) finish_big_ship();
}

void EnemyHealth::finish_big_ship() {
    // Cleared first, so on_frame cannot spawn a second wreck during the 3 s the ship remains.
    explotionStart = false;
    engine::World& w = world();
    w.remove(object(), 3);
    destroyedGo = spawn(w, destroyed_Object, transform().position(), transform().rotation(), 12);
    if (engine::SceneObject* marker = deadPoint.get()) w.remove(*marker, 5);
}

void EnemyHealth::describe(engine::Describe<EnemyHealth>& d) {
    d.field("health", &EnemyHealth::health)
        .field("bullet_damage", &EnemyHealth::bullet_damage)
        .field("Missile_damage", &EnemyHealth::Missile_damage)
        .field("MissileJoystickDamage", &EnemyHealth::MissileJoystickDamage)
        .field("ScudDamage", &EnemyHealth::ScudDamage)
        .field("destroyer_tag", &EnemyHealth::destroyer_tag)
        .field("destroyed_Object", &EnemyHealth::destroyed_Object)
        .field("ExplosionSound", &EnemyHealth::ExplosionSound)
        .field("explosions", &EnemyHealth::explosions)
        .field("DestroyedTime", &EnemyHealth::DestroyedTime)
        .field("deadPoint", &EnemyHealth::deadPoint)
        .field("destroyedGo", &EnemyHealth::destroyedGo)
        .field("textEmtiaz", &EnemyHealth::textEmtiaz)
        .field("explotionStart", &EnemyHealth::explotionStart)
        .field("ti", &EnemyHealth::ti)
        .field("index", &EnemyHealth::index)
        .op("ApplyDamage", &EnemyHealth::ApplyDamage)
        .op("TakeDamageByExplosionWave", &EnemyHealth::TakeDamageByExplosionWave)
        .op("checkHealth", &EnemyHealth::checkHealth);
}

}  // namespace damage
