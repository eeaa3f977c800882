#pragma once
// What the damage rules ask of the engine's components and of pieces in other folders.
#include "engine/world.h"

namespace damage {

// Stops the object's particle system.
void stop_particles(engine::SceneObject& o);
// The speed of the object's navigation agent to 0.
void stop_navigation(engine::SceneObject& o);
// Switches the object's camera on.
void enable_camera(engine::SceneObject& o);
// Gives the object a rigid body (a new one when it has none) with gravity off.
void add_free_body(engine::SceneObject& o);
// CameraShake.StartShake(duration, amount) on the object tagged "MainCamera".
void start_camera_shake(engine::World& world, float duration, float amount);
// TerrainModifier on the terrain: damaged_point = point, then Change_Terrain(). Logged as not
// built until the terrain modifier exists.
void make_crater(engine::SceneObject& terrain, engine::Vec3 point);

}  // namespace damage
