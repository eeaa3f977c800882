/*
 * Enters the hit point, damage, lifetime and health display components in the engine registry, and
 * has the kit register its own components between the two groups. Each class is paired with a
 * string that equals its class name.
 */
#include "damage/AnimationStart.h"
#include "damage/BloodOv.h"
#include "damage/DamageHealth.h"
#include "damage/DamageHealthForScud.h"
#include "damage/DamageMissileJet.h"
#include "damage/EnemyHealth.h"
#include "damage/HealthPickup.h"
#include "damage/LifeBar.h"
#include "damage/PlayerDamage.h"
#include "damage/damageHealthForBullet.h"
#include "damage/lifetime_helpers.h"
#include "engine/registry.h"
#include "platform/fps_kit/PlayerHitPoints.h"

namespace damage {

void register_components() {
    using engine::registry;
    // Enemy hit points and the projectiles' damage dealers.
    registry().add<EnemyHealth>("EnemyHealth");
    registry().add<AnimationStart>("AnimationStart");
    registry().add<DamageHealth>("DamageHealth");
    registry().add<DamageHealthForScud>("DamageHealthForScud");
    registry().add<damageHealthForBullet>("damageHealthForBullet");
    registry().add<DamageMissileJet>("DamageMissileJet");
    registry().add<EnemyDamageHealth>("EnemyDamageHealth");
    // The type and the string are separate arguments, so renaming a class leaves its registered
    // name unchanged until the string is edited too. This class and the next four are declared
    // together in lifetime_helpers.h.
    registry().add<SelfDestroy>("SelfDestroy");
    registry().add<DestroyInTime>("DestroyInTime");
    registry().add<Collision1>("Collision1");
    registry().add<DestroyTerrain>("DestroyTerrain");
    registry().add<AnimationDestroyer>("AnimationDestroyer");

    // The player's life, the target health bars and pickups (on the kit's hit points).
    platform::register_fps_kit();
    registry().add<PlayerDamage>("PlayerDamage");
    registry().add<BloodOv>("BloodOv");
    registry().add<LifeBar>("LifeBar");
    registry().add<HealthPickup>("HealthPickup");
}

}  // namespace damage
