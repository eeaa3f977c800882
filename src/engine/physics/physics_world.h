#pragma once
// The 3D physics world over Bullet, keyed by ids. Scene components bind onto it; it
// knows nothing of scene objects. Bullet stays behind the Impl so its headers don't
// spread.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/mesh.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsWorld3D {
public:
    PhysicsWorld3D();
    ~PhysicsWorld3D();
    PhysicsWorld3D(const PhysicsWorld3D&) = delete;
    PhysicsWorld3D& operator=(const PhysicsWorld3D&) = delete;

    // One Bullet substep of dt; then the events of that step are ready.
    void step(float dt);
    void set_gravity(Vec3 gravity);
    Vec3 gravity() const;

    // Layers: a symmetric 32x32 matrix, all pairs colliding at first. A change
    // applies from the next step; pairs that stop colliding report their exit.
    void ignore_layer_collision(int a, int b, bool ignore = true);
    bool layers_collide(int a, int b) const;
    uint32_t collision_mask(int layer) const;  // layers that collide with `layer`

    // Bodies. Poses are the object's (the body's own frame may sit at its collider).
    BodyId create_body(const BodyDesc& desc);
    void remove_body(BodyId id);  // its colliders go with it
    bool contains(BodyId id) const;
    void set_body_settings(BodyId id, const BodySettings& settings);
    BodySettings body_settings(BodyId id) const;
    uint64_t user_data(BodyId id) const;

    Vec3 position(BodyId id) const;
    Quat rotation(BodyId id) const;
    bool pose(BodyId id, Vec3& position, Quat& rotation) const;  // both at once; false for a stale id
    void set_position(BodyId id, Vec3 position);  // teleport
    void set_rotation(BodyId id, Quat rotation);
    void set_pose(BodyId id, Vec3 position, Quat rotation);
    void move_position(BodyId id, Vec3 position);  // kinematic: reached over the next step
    void move_rotation(BodyId id, Quat rotation);
    void move_pose(BodyId id, Vec3 position, Quat rotation);
    Vec3 velocity(BodyId id) const;
    void set_velocity(BodyId id, Vec3 velocity);
    Vec3 angular_velocity(BodyId id) const;  // radians per second
    void set_angular_velocity(BodyId id, Vec3 velocity);
    void wake_up(BodyId id);
    bool is_sleeping(BodyId id) const;

    // Forces act in the next step only. Kinematic bodies ignore them.
    void add_force(BodyId id, Vec3 force, ForceMode mode = ForceMode::Force);
    void add_force_at_position(BodyId id, Vec3 force, Vec3 point, ForceMode mode = ForceMode::Force);
    void add_torque(BodyId id, Vec3 torque, ForceMode mode = ForceMode::Force);
    // Along the line from the explosion (lowered by upwards_modifier) to the body's
    // centre, falling linearly from full force at the body's bounds to 0 at radius.
    void add_explosion_force(BodyId id, float force, Vec3 position, float radius,
                             float upwards_modifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Colliders. Triggers and triangle-mesh or terrain colliders on a body follow it as
    // objects of their own; the other colliders of a body form its shape.
    ColliderId add_collider(BodyId body, const ColliderDesc& desc);
    ColliderId create_static_collider(const ColliderDesc& desc, Vec3 position, Quat rotation);
    void remove_collider(ColliderId id);
    bool contains(ColliderId id) const;
    // Moves a static collider the way a kinematic object moves (it pushes bodies).
    void set_static_pose(ColliderId id, Vec3 position, Quat rotation);
    void set_layer(ColliderId id, int layer);
    void update_mesh(ColliderId id, const Mesh& mesh);  // rebuilds only on a new version
    void update_heights(ColliderId id, std::span<const float> heights);
    // Only the samples x in [x0, x1), z in [z0, z1) changed.
    void update_heights(ColliderId id, std::span<const float> heights, int x0, int z0, int x1, int z1);
    ColliderRef collider_ref(ColliderId id) const;
    Bounds collider_bounds(ColliderId id) const;

    // Events of the last step, valid until the next one.
    std::span<const ContactEvent> contact_events() const;
    std::span<const TriggerEvent> trigger_events() const;

    // Queries. Directions need not be unit length; a zero or NaN input finds nothing.
    // Without a mask they leave out the layer that ignores rays.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance,
                                      uint32_t mask = kDefaultQueryLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide) const;
    // Every collider along the ray, nearest first, one hit each.
    void raycast_all(Vec3 origin, Vec3 direction, float max_distance, uint32_t mask,
                     QueryTriggers triggers, std::vector<RaycastHit>& out) const;
    std::optional<RaycastHit> linecast(Vec3 from, Vec3 to, uint32_t mask = kDefaultQueryLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide) const;
    std::optional<RaycastHit> sphere_cast(Vec3 origin, float radius, Vec3 direction,
                                          float max_distance, uint32_t mask = kDefaultQueryLayers,
                                          QueryTriggers triggers = QueryTriggers::Collide) const;
    // Capsule between the centres of its end spheres p1 and p2.
    std::optional<RaycastHit> capsule_cast(Vec3 p1, Vec3 p2, float radius, Vec3 direction,
                                           float max_distance, uint32_t mask = kDefaultQueryLayers,
                                           QueryTriggers triggers = QueryTriggers::Collide) const;
    void overlap_sphere(Vec3 center, float radius, uint32_t mask, QueryTriggers triggers,
                        std::vector<ColliderId>& out) const;

    struct Impl;

private:
    friend class CharacterController;
    // Either part may be null: it keeps its value.
    void place(BodyId id, const Vec3* position, const Quat* rotation, bool teleport);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
