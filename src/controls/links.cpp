#include "controls/links.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/describe.h"
#include "engine/registry.h"
#include "environment/motion.h"

namespace controls {

engine::Component* component_named(engine::SceneObject& o, std::string_view type) {
    const engine::TypeInfo* info = engine::registry().find(type);
    return info ? o.get_component(*info) : nullptr;
}

bool bool_field(const engine::Component& c, std::string_view field, bool fallback) {
    const engine::FieldInfo* f = c.type().field(field);
    if (!f) return fallback;
    engine::Json j;
    f->write(c, j);
    return j.is_boolean() ? j.get<bool>() : fallback;
}

void set_friend_soldiers_target(engine::World& world, engine::SceneObject& target) {
    std::vector<engine::SceneObject*> soldiers;  // a tap or a pick, not every frame
    world.find_all_with_tag("SoldierFreind", soldiers);
    const engine::Value to = engine::Ref<engine::SceneObject>(&target);
    for (engine::SceneObject* soldier : soldiers)
        if (engine::Component* ai = component_named(*soldier, "AI_FREIND")) engine::set_field(*ai, "target", to);
}

void fire_friend_launcher(engine::World& world, engine::SceneObject& target) {
    engine::SceneObject* freind = world.find("Freind");
    engine::Component* launcher = freind ? component_named(*freind, "RocketLauncherFreind") : nullptr;
    if (!launcher) return;
    engine::set_field(*launcher, "target", engine::Ref<engine::SceneObject>(&target));
    world.invoke(*launcher, "Start_fire");
}

void rearm_enemy_launcher(engine::SceneObject& enemy) {
    engine::Component* launcher = component_named(enemy, "EnemyRocketLauncher");
    if (!launcher) return;
    engine::set_field(*launcher, "fireRate", 0.05f);
    engine::set_field(*launcher, "ForceShoot", 100000);
    engine::set_field(*launcher, "NumBullet", 1);
    engine::set_field(*launcher, "RagbarNumber", 5);
    enemy.world().invoke(*launcher, "Start_fire");
}

void set_rotation_direction(engine::SceneObject& box, engine::Vec3 direction) {
    if (auto* spinner = box.get_component<environment::rotation>()) spinner->rotationDirection = direction;
}

}  // namespace controls
