#pragma once
// The world's 3D physics: keeps the Bullet world in step with Rigidbody and Collider
// components and hands its notifications to the components of both objects.
//
// Each physics step: bodies and colliders catch up with their components and with objects
// moved by code, the world steps, moving bodies write their poses back, then every enabled
// component on each collider's object (and on its body's object, when that is another)
// gets on_contact_*(const Contact&) or on_trigger_*(Collider& other), in the world's event
// order. Colliders switched off or removed leave without an exit; once either side of a
// pair is gone its remaining calls are skipped.
#include <optional>
#include <vector>

#include "engine/physics/components/collider.h"
#include "engine/physics/components/contact.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/physics/physics_world.h"
#include "engine/world.h"

namespace engine {

struct PhysicsHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    SceneObject* object = nullptr;   // the collider's object
    Rigidbody* rigidbody = nullptr;  // the body it is on, if any
};

class Physics3DSystem final : public System {
public:
    explicit Physics3DSystem(World& world);  // takes on the enabled components already there

    PhysicsWorld3D& physics() { return physics_; }
    const PhysicsWorld3D& physics() const { return physics_; }
    Vec3 gravity() const { return physics_.gravity(); }
    void set_gravity(Vec3 gravity) { physics_.set_gravity(gravity); }
    void ignore_layer_collision(int layer_a, int layer_b, bool ignore = true) {
        physics_.ignore_layer_collision(layer_a, layer_b, ignore);
    }
    bool layer_collision_ignored(int a, int b) const { return !physics_.layers_collide(a, b); }

    // Queries over what the last step left; rays that start inside a collider miss it.
    // Without a mask they leave out the layer that ignores rays.
    std::optional<PhysicsHit> raycast(Vec3 origin, Vec3 direction, float max_distance = kNoLimit,
                                      uint32_t mask = kDefaultQueryLayers, QueryTriggers triggers = QueryTriggers::Collide) const;
    // Nearest first; `out` is cleared first.
    void raycast_all(Vec3 origin, Vec3 direction, float max_distance, uint32_t mask, QueryTriggers triggers,
                     std::vector<PhysicsHit>& out) const;
    std::optional<PhysicsHit> linecast(Vec3 from, Vec3 to, uint32_t mask = kDefaultQueryLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide) const;
    std::optional<PhysicsHit> sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance = kNoLimit,
                                          uint32_t mask = kDefaultQueryLayers,
                                          QueryTriggers triggers = QueryTriggers::Collide) const;
    void overlap_sphere(Vec3 center, float radius, uint32_t mask, std::vector<Collider*>& out,
                        QueryTriggers triggers = QueryTriggers::Collide) const;

    // Thread CPU time of the steps (syncing, Bullet's step, writing back, notifications),
    // kept while measuring is on: for benchmarks.
    struct StepTimes {
        uint64_t steps = 0;
        double cpu_ms = 0.0;
    };
    void measure_steps(bool on) { measuring_ = on; }
    const StepTimes& step_times() const { return step_times_; }

    void physics_step(World& world, float dt) override;
    void component_removed(Component& c) override;

    // Called by the components as they are enabled and disabled.
    void add_body(Rigidbody& body);
    void remove_body(Rigidbody& body);
    void add_collider(Collider& collider);
    void remove_collider(Collider& collider);

    // Counts every Rigidbody enabled, disabled or removed (from 1): colliders keep the
    // body they found while it holds.
    uint64_t body_version() const { return body_version_; }

    // Component handles as the physics world's user data, and back.
    static uint64_t user_data_of(const Component& c);
    Collider* collider_of(uint64_t user_data) const;
    Rigidbody* rigidbody_of(BodyId body) const;

    static constexpr float kNoLimit = 1e6f;

private:
    void step(float dt);
    void create_body(Rigidbody& rb);
    void sync_body(Rigidbody& rb);
    void sync_collider(Collider& c);
    bool plan(const Collider& c, const Rigidbody* owner, ColliderDesc& out) const;
    void drop(Collider& c);
    void write_back(Rigidbody& rb);
    void dispatch();
    template <class Call>
    void deliver(Collider& self, ColliderId self_id, BodyId self_body, ColliderId other_id, Call&& call);
    std::optional<PhysicsHit> to_hit(const std::optional<RaycastHit>& hit) const;

    World& world_;
    PhysicsWorld3D physics_;
    uint64_t body_version_ = 1;
    bool measuring_ = false;
    StepTimes step_times_;
    std::vector<Rigidbody*> bodies_;    // enabled, in the order they were enabled
    std::vector<Collider*> colliders_;  // likewise; built in this order
    mutable std::vector<RaycastHit> ray_hits_;
    mutable std::vector<ColliderId> overlaps_;
};

// Installs the world's 3D physics once and returns it.
Physics3DSystem& install_physics_3d(World& world);
// The world's 3D physics, installed on first use.
Physics3DSystem& physics(World& world);
// Adds the 3D physics, terrain and navigation components to the registry (register_3d.cpp).
void register_engine_physics_3d();

}  // namespace engine
