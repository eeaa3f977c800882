/*
 * Fires bursts for a soldier: Fire starts a routine that shoots, waits and repeats, while the
 * firing flag keeps bursts from overlapping. Each shot aims at the place the targeting component
 * last saw the player.
 */
#include "platform/fps_kit/NPCWeapon.h"

#include "engine/audio/audio_system.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/world.h"
#include "platform/fps_kit/NpcTargeting.h"
#include "platform/fps_kit/PlayerWeapon.h"

namespace platform {

void NPCWeapon::Fire() {
    if (firing) return;  // a burst already on carries on
    firing = true;
    start_routine(burst());
}

engine::Routine NPCWeapon::burst() {
    for (int i = 0; i < burstShots; ++i) {
        shoot_one();
        // Also waits after the last shot, so the next burst cannot follow sooner than fireRate.
        co_await engine::wait_seconds(fireRate);
    }
    firing = false;
}

void NPCWeapon::shoot_one() {
    engine::World& w = world();
    // Searched up the parents because the weapon may sit on a child; the bullet's shooter is then
    // the soldier, not the gun.
    const auto* brain = object().get_component_in_parent<NpcTargeting>();
    engine::SceneObject* shooter = brain ? &brain->object() : &object();
    const engine::Vec3 from = muzzle ? muzzle->transform().position() : transform().position() + engine::Vec3(0, 1.4f, 0);
    engine::Vec3 aim = brain ? brain->lastVisiblePlayerPosition : from + transform().forward();
    engine::Random& r = w.random();
    // The error is in units at the target, not an angle: half a unit is about 5.7 degrees off at 5
    // units but 0.6 at 50.
    aim += engine::Vec3(r.range(-inaccuracy, inaccuracy), r.range(-inaccuracy, inaccuracy), r.range(-inaccuracy, inaccuracy));
    engine::Vec3 dir = engine::normalise(aim - from);
    // Covers an aim point that falls on the muzzle itself, which gives no direction.
    if (dir == engine::Vec3(0)) dir = transform().forward();
    fire_bullet(w, bulletPrefab, from + dir * 0.6f, dir, bulletSpeed, damage, shooter);
    if (!fireSound.empty()) engine::audio(w).play_clip_at_point(fireSound.resolve(w), from, 0.3f);
}

void NPCWeapon::describe(engine::Describe<NPCWeapon>& d) {
    d.field("bulletPrefab", &NPCWeapon::bulletPrefab)
        .field("muzzle", &NPCWeapon::muzzle)
        .field("burstShots", &NPCWeapon::burstShots)
        .field("fireRate", &NPCWeapon::fireRate)
        .field("inaccuracy", &NPCWeapon::inaccuracy)
        .field("bulletSpeed", &NPCWeapon::bulletSpeed)
        .field("damage", &NPCWeapon::damage)
        .field("fireSound", &NPCWeapon::fireSound)
        .field("firing", &NPCWeapon::firing)
        .op("Fire", &NPCWeapon::Fire);
}

}  // namespace platform
