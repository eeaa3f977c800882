#pragma once
// Hand-over points to components other folders write (friendly soldiers and launchers,
// enemy launchers, joystick drones, the spinning boxes). Each reaches its piece by
// registered type name and sets fields by their described names, so until the piece
// exists (or while it lacks a field) it finds nothing and does nothing.
#include <string_view>

#include "engine/world.h"

namespace controls {

// The component of that registered type on the object; null when either is missing.
engine::Component* component_named(engine::SceneObject& o, std::string_view type);
// A bool field of a component read by name; `fallback` when it has no such field.
bool bool_field(const engine::Component& c, std::string_view field, bool fallback);

// AI_FREIND.target on every object tagged "SoldierFreind".
void set_friend_soldiers_target(engine::World& world, engine::SceneObject& target);
// RocketLauncherFreind on "Freind": target = `target`, then Start_fire().
void fire_friend_launcher(engine::World& world, engine::SceneObject& target);
// The object's own EnemyRocketLauncher: fireRate 0.05, ForceShoot 100000, NumBullet 1,
// RagbarNumber 5, then Start_fire().
void rearm_enemy_launcher(engine::SceneObject& enemy);
// The `rotation` component's rotationDirection on the object.
void set_rotation_direction(engine::SceneObject& box, engine::Vec3 direction);

}  // namespace controls
