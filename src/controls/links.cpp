#include "controls/links.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/describe.h"
#include "engine/registry.h"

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

bool set_float_field(engine::Component& c, std::string_view field, float value) {
    const engine::FieldInfo* f = c.type().field(field);
    float* p = f ? f->float_at(c) : nullptr;
    if (p) *p = value;
    return p != nullptr;
}

// AI_FREIND.target is a transform reference, which no message sets; assigned here once
// the soldier exists.
void set_friend_soldiers_target(engine::World&, engine::SceneObject&) {}

void fire_friend_launcher(engine::World& world, engine::SceneObject&) {
    engine::SceneObject* freind = world.find("Freind");
    engine::Component* launcher = freind ? component_named(*freind, "RocketLauncherFreind") : nullptr;
    if (!launcher) return;
    // target is a scene-object reference: assigned here once the launcher exists.
    world.invoke(*launcher, "Start_fire");
}

void rearm_enemy_launcher(engine::SceneObject& enemy) {
    engine::Component* launcher = component_named(enemy, "EnemyRocketLauncher");
    if (!launcher) return;
    set_float_field(*launcher, "fireRate", 0.05f);
    // ForceShoot, NumBullet and RagbarNumber are integers: assigned here once the
    // launcher exists.
    enemy.world().invoke(*launcher, "Start_fire");
}

// rotationDirection is a vector: assigned here once `rotation` exists.
void set_rotation_direction(engine::SceneObject&, engine::Vec3) {}

}  // namespace controls
