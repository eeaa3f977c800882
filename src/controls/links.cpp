/*
 * Each function looks up the component that should react, on the given object or on one found by
 * tag or name, then writes a field there or gives an order. Soldiers, the friendly launcher and
 * the drone's guide are reached through pending links, the other components by their type. A
 * lookup that finds nothing ends the call, or makes drone_free answer false, so callers need not
 * test first.
 */
#include "controls/links.h"

#include <vector>

#include "armour/EnemyRocketLauncher.h"
#include "environment/motion.h"
#include "shared/pending_links.h"

namespace controls {

namespace p = shared::pending;

void set_friend_soldiers_target(engine::World& world, engine::SceneObject& target) {
    std::vector<engine::SceneObject*> soldiers;  // a tap or a pick, not every frame
    world.find_all_with_tag("SoldierFreind", soldiers);
    // Built once, since every soldier gets the same target.
    const engine::Value to = engine::Ref<engine::SceneObject>(&target);
    for (engine::SceneObject* soldier : soldiers)
        if (engine::Component* ai = engine::pending_component(*soldier, p::AI_FREIND_target))
            engine::pending_set(*ai, p::AI_FREIND_target, to);
}

void fire_friend_launcher(engine::World& world, engine::SceneObject& target) {
    engine::SceneObject* freind = world.find("Freind");
    engine::Component* launcher = freind ? engine::pending_component(*freind, p::RocketLauncherFreind_target) : nullptr;
    if (!launcher) return;
    // The target is set before Start_fire, so the salvo starts on the tapped object and not on an
    // earlier one.
    engine::pending_set(*launcher, p::RocketLauncherFreind_target, engine::Ref<engine::SceneObject>(&target));
    engine::pending_invoke(*launcher, p::RocketLauncherFreind_Start_fire);
}

void rearm_enemy_launcher(engine::SceneObject& enemy) {
    // Passes the launcher's own current index back to it, so no other index is chosen here.
    if (auto* launcher = enemy.get_component<armour::EnemyRocketLauncher>())
        launcher->command(launcher->MohematIndex, armour::EnemyRocketLauncher::kTapOrder);
}

void set_rotation_direction(engine::SceneObject& box, engine::Vec3 direction) {
    if (auto* spinner = box.get_component<environment::rotation>()) spinner->rotationDirection = direction;
}

bool drone_free(engine::SceneObject& drone) {
    const engine::Component* guide = engine::pending_component(drone, p::GuidedMissileByJoyStick_HasBeenFree);
    return guide && engine::pending_bool(*guide, p::GuidedMissileByJoyStick_HasBeenFree, false);
}

}  // namespace controls
