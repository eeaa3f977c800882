#pragma once
// What the taps and buttons hand to components of other folders (friendly soldiers and
// launchers, enemy launchers, joystick drones, the spinning boxes). Those not built yet go
// through their pending link, which logs once what is missing.
#include "engine/world.h"

namespace controls {

// AI_FREIND.target on every object tagged "SoldierFreind".
void set_friend_soldiers_target(engine::World& world, engine::SceneObject& target);
// RocketLauncherFreind on "Freind": target = `target`, then Start_fire().
void fire_friend_launcher(engine::World& world, engine::SceneObject& target);
// The object's own EnemyRocketLauncher: fireRate 0.05, ForceShoot 100000, NumBullet 1,
// RagbarNumber 5, then Start_fire() (which a launcher without a round or a player's
// vehicle refuses).
void rearm_enemy_launcher(engine::SceneObject& enemy);
// The `rotation` component's rotationDirection on the object.
void set_rotation_direction(engine::SceneObject& box, engine::Vec3 direction);
// Whether the drone's GuidedMissileByJoyStick has been let free (false without one).
bool drone_free(engine::SceneObject& drone);

}  // namespace controls
