#include "controls/links.h"

#include <vector>

#include "shared/pending_links.h"

namespace controls {

namespace p = shared::pending;

void set_friend_soldiers_target(engine::World& world, engine::SceneObject& target) {
    std::vector<engine::SceneObject*> soldiers;  // a tap or a pick, not every frame
    world.find_all_with_tag("SoldierFreind", soldiers);
    const engine::Value to = engine::Ref<engine::SceneObject>(&target);
    for (engine::SceneObject* soldier : soldiers)
        if (engine::Component* ai = engine::pending_component(*soldier, p::AI_FREIND_target))
            engine::pending_set(*ai, p::AI_FREIND_target, to);
}

void fire_friend_launcher(engine::World& world, engine::SceneObject& target) {
    engine::SceneObject* freind = world.find("Freind");
    engine::Component* launcher = freind ? engine::pending_component(*freind, p::RocketLauncherFreind_target) : nullptr;
    if (!launcher) return;
    engine::pending_set(*launcher, p::RocketLauncherFreind_target, engine::Ref<engine::SceneObject>(&target));
    engine::pending_invoke(*launcher, p::RocketLauncherFreind_Start_fire);
}

void rearm_enemy_launcher(engine::SceneObject& enemy) {
    engine::Component* launcher = engine::pending_component(enemy, p::EnemyRocketLauncher_Start_fire);
    if (!launcher) return;
    engine::pending_set(*launcher, p::EnemyRocketLauncher_fireRate, 0.05f);
    engine::pending_set(*launcher, p::EnemyRocketLauncher_ForceShoot, 100000);
    engine::pending_set(*launcher, p::EnemyRocketLauncher_NumBullet, 1);
    engine::pending_set(*launcher, p::EnemyRocketLauncher_RagbarNumber, 5);
    engine::pending_invoke(*launcher, p::EnemyRocketLauncher_Start_fire);
}

// rotationDirection is a vector, which no message value carries: the owner of `rotation`
// assigns it here through its class once it exists.
void set_rotation_direction(engine::SceneObject& box, engine::Vec3) {
    engine::pending_unbuilt(box, p::rotation_rotationDirection);
}

bool drone_free(engine::SceneObject& drone) {
    const engine::Component* guide = engine::pending_component(drone, p::GuidedMissileByJoyStick_HasBeenFree);
    return guide && engine::pending_bool(*guide, p::GuidedMissileByJoyStick_HasBeenFree, false);
}

}  // namespace controls
