/*
 * Decides what a player's projectile does on contact from its own tag, sometimes its name, and the
 * tag or name of what it hit. contact runs the effects tied to single pairs first, then hands
 * damageable targets to hit_damageable and ground to hit_terrain. Each spawn goes through
 * spawn_effect, which leaves the new object in `effect` for the following lines to attach or time.
 * on_removed adds the last effects and the soldier blast, so these hang on the removal and not on
 * the contact.
 */
#include "damage/DamageHealth.h"

#include "damage/effects.h"
#include "damage/engine_seams.h"
#include "engine/world.h"

namespace damage {

// Sets an upper limit on the projectile's life, so one that hits nothing still goes. The name is
// tested before the tags: a "HeliBullet" gets 7 s whatever its tag, and a projectile that matches
// no test keeps 10 s.
void DamageHealth::on_create() {
    float lifetime = 10;
    if (starts_with(name(), "HeliBullet")) lifetime = 7;
    else if (object().compare_tag("Missile")) lifetime = 200;
    else if (object().compare_tag("ScudTag")) lifetime = 50;
    else if (object().compare_tag("Enemy")) lifetime = 35;
    world().remove(object(), lifetime);
}

// Overwrites `effect` on each call, so code that wants to attach or time an effect must do so
// before the next spawn. Callers that leave the lifetime out schedule the removal themselves.
void DamageHealth::spawn_effect(const engine::Ref<engine::SceneObject>& tpl, engine::Vec3 at, engine::Quat rotation,
                                float lifetime) {
    effect = spawn(world(), tpl, at, rotation, lifetime);
}

void DamageHealth::remove_self(float seconds) { world().remove(object(), seconds); }

// The effect stays on what was hit, for 10 s; the bullet goes.
void DamageHealth::attach_impact(engine::SceneObject& other) {
    // Works on the effect spawned just before the call, so it must follow spawn_effect directly;
    // if there is none, the bullet is still removed.
    go = &other;
    if (engine::SceneObject* e = effect.get()) {
        world().remove(*e, 10);
        e->transform().set_parent(&other);
    }
    if (starts_with(name(), "HeliBullet")) play_at(world(), HitSound, transform().position(), 0.2f);
    remove_self();
}

// Apart from the closing chain, the tests here are independent, and asking for removal does not
// end the method. Several can act on one contact, and all rely on the object staying usable until
// the method returns.
void DamageHealth::contact(engine::SceneObject& other, engine::Vec3 point) {
    const engine::SceneObject& own = object();
    const engine::Vec3 here = transform().position();
    const engine::Quat rotation = transform().rotation();
    const bool missile = own.compare_tag("Missile"), scud = own.compare_tag("ScudTag");
    const bool joystick = own.compare_tag("MissileJoystickTag"), bullet = own.compare_tag("Bullet");

    if (missile || scud || joystick || own.compare_tag("MissileJetTag")) {
        if (other.compare_tag("Bullet")) {  // shot down by an enemy bullet
            spawn_effect(HitByEnemy, here, rotation, 0.5f);
            // The short delay leaves the missile in place for a moment under its explosion.
            remove_self(0.1f);
        } else {
            spawn_effect(missile_effect_on_enemy, here, rotation, 3);
        }
    }
    // Uses the contact point and not the missile's position, so the splash sits where the surface
    // was touched.
    if (other.compare_tag("sea")) {
        spawn_effect(effect_on_sea, point, rotation, 3);
        remove_self();
    }
    if (joystick) {
        spawn_effect(missile_joystick_on_terrain, here, rotation, 3);
        if (other.compare_tag("bullet")) spawn_effect(HitByEnemy, here, rotation, 0.5f);
        else spawn_effect(missile_joystick_on_terrain, here, rotation, 3);
    }
    if (bullet && bullet_effect_on_enemy) {
        play_at(world(), HitSound, here, 0.2f);
        spawn_effect(bullet_effect_on_enemy, point, facing_up());
        attach_impact(other);
    }
    if (scud && smokeObjectToFree) {
        // Taken out of the missile's hierarchy before the missile goes, so that the trail does not
        // go with it.
        smokeObjectToFree->transform().set_parent(nullptr);
        stop_particles(*smokeObjectToFree);
    }
    if (other.compare_tag("Player")) remove_self(0.05f);

    // One branch runs at most. The damageable tags are tested before the name "Terrain", and the
    // missile branch comes last to catch whatever the others did not name.
    if (other.compare_tag("Enemy") || other.compare_tag("Soldier") || other.compare_tag("barrel")) {
        hit_damageable(other, point);
    } else if (other.name() == "Terrain") {
        hit_terrain(other);
    } else if (other.compare_tag("Water")) {
        if (scud_on_terrain) spawn_effect(scud_on_terrain, here, facing_up(), 3);
    } else if (missile) {
        if (missile_effect_on_enemy) {
            spawn_effect(missile_effect_on_enemy, here, facing_up(), 3);
            free_trailing_smoke(object());
        }
        remove_self();
    }
    // Ends a bullet on its first contact whatever it hit, also when the impact templates are unset
    // and the helpers asked for no removal.
    if (bullet) remove_self();
}

void DamageHealth::hit_damageable(engine::SceneObject& other, engine::Vec3 point) {
    engine::SceneObject& own = object();
    const engine::Vec3 here = transform().position();
    const engine::Quat rotation = transform().rotation();
    // Damage comes first and depends on no template, so a projectile without effects still hurts
    // its target.
    hurt(other, own.tag());
    if (own.compare_tag("Bullet")) {
        // Without a template nothing is removed here; the last line of contact does that for
        // bullets.
        if (bullet_effect_on_enemy) {
            play_at(world(), HitSound, here, 0.2f);
            spawn_effect(bullet_effect_on_enemy, point, rotation);
            attach_impact(other);
        }
    } else if (own.compare_tag("Missile")) {
        if (missile_effect_on_enemy) {
            // No lifetime is passed because the effect is parented to the target below and timed
            // there, at 20 s.
            spawn_effect(missile_effect_on_enemy, here, rotation);
            // Has to come before remove_self, while the smoke still belongs to a live missile.
            free_trailing_smoke(own);
            if (engine::SceneObject* e = effect.get()) {
                e->transform().set_parent(&other);
                world().remove(*e, 20);
            }
        }
        remove_self();
    } else if (own.compare_tag("ScudTag")) {
        spawn_effect(scud_on_enemy, here, rotation, 30);
        go = &other;
        // Parented so that the fire moves with the target during its 30 s.
        if (engine::SceneObject* e = effect.get()) e->transform().set_parent(&other);
        // The ship-launched missile flies on until its lifetime or another rule ends it.
        if (!starts_with(own.name(), "ScudMissileShip")) remove_self();
    } else if (own.compare_tag("MissileJoystickTag")) {
        spawn_effect(missile_joystick_on_enemy, here, rotation, 5);
        go = &other;
        remove_self(0.5f);
    }
}

void DamageHealth::hit_terrain(engine::SceneObject& other) {
    engine::SceneObject& own = object();
    const engine::Vec3 here = transform().position();
    const engine::Quat rotation = transform().rotation();
    // Tested by name and apart from the chain below, so a ship-launched missile that also carries
    // "ScudTag" gets both effects: this one for 10 s and the terrain one for 3 s.
    if (starts_with(own.name(), "ScudMissileShip")) {
        spawn_effect(scud_on_enemy, here, rotation, 10);
        go = &other;
        remove_self();
    }
    if (own.compare_tag("Bullet")) {
        if (bullet_efect_on_Terrain) {
            spawn_effect(bullet_efect_on_Terrain, here, rotation, 5);
            remove_self();
        }
    } else if (own.compare_tag("Missile")) {
        // Only the effect and the smoke depend on the template; the missile is removed either way.
        if (missile_efect_on_Terrain) {
            spawn_effect(missile_efect_on_Terrain, here, rotation, 5);
            free_trailing_smoke(own);
        }
        remove_self();
    } else if (own.compare_tag("MissileJoystickTag")) {
        // The view comes back from the missile's own camera.
        shooterCamObject = world().find_with_tag("MainCamera");
        if (engine::SceneObject* cam = shooterCamObject.get()) enable_camera(*cam);
        if (missile_joystick_on_terrain) spawn_effect(missile_joystick_on_terrain, here, rotation, 3);
        remove_self();
    } else if (own.compare_tag("ScudTag")) {
        if (scud_on_terrain) spawn_effect(scud_on_terrain, here, rotation, 3);
        remove_self();
    }
}

void DamageHealth::on_removed(engine::RemoveReason reason) {
    // Any other reason for removal ends here, so it spawns no effects and hurts no soldiers.
    if (reason != engine::RemoveReason::Gameplay) return;
    engine::SceneObject& own = object();
    if (own.compare_tag("MissileJoystickTag"))
        spawn_effect(missile_joystick_on_terrain, transform().position(), facing_up(), 2);
    // Kept here and not in contact, so a missile that touches several things before it goes does
    // not repeat the blast.
    if (own.compare_tag("ScudTag") || own.compare_tag("Missile")) soldier_blast(own, 200);
}

void DamageHealth::describe(engine::Describe<DamageHealth>& d) {
    d.field("bullet_efect_on_Terrain", &DamageHealth::bullet_efect_on_Terrain)
        .field("missile_efect_on_Terrain", &DamageHealth::missile_efect_on_Terrain)
        .field("missile_joystick_on_terrain", &DamageHealth::missile_joystick_on_terrain)
        .field("missile_joystick_on_enemy", &DamageHealth::missile_joystick_on_enemy)
        .field("scud_on_terrain", &DamageHealth::scud_on_terrain)
        .field("scud_on_enemy", &DamageHealth::scud_on_enemy)
        .field("bullet_effect_on_enemy", &DamageHealth::bullet_effect_on_enemy)
        .field("missile_effect_on_enemy", &DamageHealth::missile_effect_on_enemy)
        .field("smokeObjectToFree", &DamageHealth::smokeObjectToFree)
        .field("effect_on_sea", &DamageHealth::effect_on_sea)
        .field("HitByEnemy", &DamageHealth::HitByEnemy)
        .field("j", &DamageHealth::j)
        .field("animat", &DamageHealth::animat)
        .field("effect", &DamageHealth::effect)
        .field("shooterCamObject", &DamageHealth::shooterCamObject)
        .field("HitSound", &DamageHealth::HitSound)
        .field("startt", &DamageHealth::startt)
        .field("go", &DamageHealth::go);
}

}  // namespace damage
