#pragma once
// Hand-over points to pieces that other folders are still writing: particle systems,
// navigation agents, cameras, rigid bodies, the camera shake and the terrain modifier.
// Each reaches its piece by registered type name, so until the piece exists it finds
// nothing and does nothing; the owner of the piece replaces the body here.
#include <string_view>

#include "engine/world.h"

namespace damage {

// The "Stop" operation of the object's "ParticleSystem".
void stop_particles(engine::SceneObject& o);
// The "speed" of the object's "NavMeshAgent" to 0.
void stop_navigation(engine::SceneObject& o);
// Switches the object's "Camera" on.
void enable_camera(engine::SceneObject& o);
// Adds a "Rigidbody" to the object (gravity off once the body exposes it).
void add_free_body(engine::SceneObject& o);
// CameraShake.StartShake(duration, amount) on the object tagged "MainCamera".
void start_camera_shake(engine::World& world, float duration, float amount);
// TerrainModifier on the terrain: damaged_point = point, then Change_Terrain().
void make_crater(engine::SceneObject& terrain, engine::Vec3 point);

// A component of the object by registered type name; null when the type or the
// component is not there.
engine::Component* component_named(engine::SceneObject& o, std::string_view type);

}  // namespace damage
