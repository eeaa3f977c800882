#pragma once
// The world's 2D physics: keeps the Box2D world in step with Rigidbody2D and Collider2D
// components and hands its notifications to the components of both objects.
//
// Each physics step: bodies and colliders catch up with their components and with objects
// moved by code, the world steps, moving bodies write their poses back, then every
// component on both objects gets on_contact_*_2d(const Contact2D&) or
// on_trigger_*_2d(Collider2D& other): enters, then stays, then exits.
#include <vector>

#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/contact_2d.h"
#include "engine/physics2d/physics_world_2d.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/world.h"

namespace engine {

class Physics2DSystem final : public System {
public:
    explicit Physics2DSystem(World& world);  // takes on the enabled components already there

    PhysicsWorld2D& physics() { return physics_; }
    Vec2 gravity() const { return physics_.gravity(); }
    void set_gravity(Vec2 gravity) { physics_.set_gravity(gravity); }
    void ignore_layer_collision(int layer_a, int layer_b, bool ignore = true);
    bool layer_collision_ignored(int layer_a, int layer_b) const;

    void physics_step(World& world, float dt) override;
    void component_removed(Component& c) override;

    // Called by the components as they are enabled and disabled.
    void add_body(Rigidbody2D& body);
    void remove_body(Rigidbody2D& body);
    void add_collider(Collider2D& collider);
    void remove_collider(Collider2D& collider);

private:
    void create_body(Rigidbody2D& rb);
    void sync_body(Rigidbody2D& rb, float dt);
    void plan_collider(Collider2D& c);
    void build_collider(Collider2D& c);
    void drop_fixtures(Collider2D& c);
    void write_back(Rigidbody2D& rb);
    void dispatch();
    Collider2D* collider_of(ColliderId2D id) const;
    template <class Call>
    void deliver(Collider2D& self, ColliderId2D self_id, ColliderId2D other_id, Call&& call);

    World& world_;
    PhysicsWorld2D physics_;
    std::vector<Rigidbody2D*> bodies_;    // enabled, in the order they were enabled
    std::vector<Collider2D*> colliders_;  // likewise; fixtures are made in this order
};

// Installs the world's 2D physics once and returns it.
Physics2DSystem& install_physics_2d(World& world);
// Adds Rigidbody2D and the collider components to the registry (register_2d.cpp).
void register_engine_physics_2d();

}  // namespace engine
