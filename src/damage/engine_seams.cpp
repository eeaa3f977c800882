/*
 * Keeps the engine's component types and the camera shake behind plain functions, so that callers
 * need only the object or world. The functions that stop or switch something do nothing when the
 * object lacks the component.
 */
#include "damage/engine_seams.h"

#include "controls/CameraShake.h"
#include "engine/navigation/nav_components.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/particle_system.h"
#include "shared/pending_links.h"

namespace damage {

void stop_particles(engine::SceneObject& o) {
    if (auto* p = o.get_component<engine::ParticleSystem>()) p->stop();
}

void stop_navigation(engine::SceneObject& o) {
    // Only the speed changes; the agent itself stays enabled.
    if (auto* agent = o.get_component<engine::NavMeshAgent>()) agent->speed = 0;
}

void enable_camera(engine::SceneObject& o) {
    if (auto* c = o.get_component<engine::Camera>()) c->set_enabled(true);
}

void add_free_body(engine::SceneObject& o) {
    auto* body = o.get_component<engine::Rigidbody>();
    // An existing body is reused, so its other settings, such as mass, are kept.
    if (!body) body = o.add_component<engine::Rigidbody>();
    body->use_gravity = false;
}

void start_camera_shake(engine::World& world, float duration, float amount) {
    controls::start_camera_shake(world, duration, amount);
}

// The point is a vector, which no message carries: the terrain modifier's class takes it here
// once it exists.
void make_crater(engine::SceneObject& terrain, engine::Vec3) {
    engine::pending_unbuilt(terrain, shared::pending::TerrainModifier_damaged_point);
}

}  // namespace damage
