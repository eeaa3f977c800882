#include "damage/engine_seams.h"

#include "controls/CameraShake.h"
#include "terrain/TerrainModifier.h"

namespace damage {

engine::Component* component_named(engine::SceneObject& o, std::string_view type) {
    const engine::TypeInfo* info = engine::registry().find(type);
    return info ? o.get_component(*info) : nullptr;
}

void stop_particles(engine::SceneObject& o) {
    if (engine::Component* p = component_named(o, "ParticleSystem")) o.world().invoke(*p, "Stop");
}

void stop_navigation(engine::SceneObject& o) {
    engine::Component* agent = component_named(o, "NavMeshAgent");
    const engine::FieldInfo* speed = agent ? agent->type().field("speed") : nullptr;
    if (float* f = speed ? speed->float_at(*agent) : nullptr) *f = 0;
}

void enable_camera(engine::SceneObject& o) {
    if (engine::Component* c = component_named(o, "Camera")) c->set_enabled(true);
}

void add_free_body(engine::SceneObject& o) {
    const engine::TypeInfo* body = engine::registry().find("Rigidbody");
    if (body && !o.get_component(*body)) o.add_component(*body);
}

// The camera shake takes two floats, which a message cannot carry: called directly.
void start_camera_shake(engine::World& world, float duration, float amount) {
    controls::start_camera_shake(world, duration, amount);
}

void make_crater(engine::SceneObject& terrain, engine::Vec3 point) {
    auto* modifier = terrain.get_component<::terrain::TerrainModifier>();
    if (!modifier) return;
    modifier->damaged_point = point;
    modifier->Change_Terrain();
}

}  // namespace damage
