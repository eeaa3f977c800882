#pragma once
// 2D physics over Box2D: bodies and colliders by id, a 32x32 layer matrix and contact and
// trigger notifications with enter, stay and exit after every step.
//
// Units are metres, seconds and degrees; angles turn counter-clockwise (x right, y up).
// Ids carry a generation: an id whose body or collider was destroyed reads as dead, and
// calls on it do nothing (getters return defaults).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "engine/math_types.h"

namespace engine {

struct BodyId2D {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: the empty id
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(BodyId2D, BodyId2D) = default;
};

struct ColliderId2D {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(ColliderId2D, ColliderId2D) = default;
};

enum class BodyType2D : uint8_t { Static, Kinematic, Dynamic };

struct BodyDef2D {
    BodyType2D type = BodyType2D::Dynamic;
    Vec2 position{0.0f};
    float angle = 0.0f;             // degrees
    Vec2 velocity{0.0f};
    float angular_velocity = 0.0f;  // degrees a second
    float linear_damping = 0.0f;
    float angular_damping = 0.05f;
    float gravity_scale = 1.0f;
    bool bullet = false;  // continuous collision against other moving bodies too
    bool fixed_rotation = false;
    uint64_t user_data = 0;
};

enum class Shape2D : uint8_t { Circle, Box, Edge };

struct ColliderDef2D {
    Shape2D shape = Shape2D::Circle;
    float radius = 0.5f;         // circle
    Vec2 size{1.0f};             // box: full width and height
    Vec2 offset{0.0f};           // circle and box centre in body space
    float angle = 0.0f;          // box, degrees
    Vec2 point_a{-0.5f, 0.0f};   // edge ends in body space
    Vec2 point_b{0.5f, 0.0f};
    float friction = 0.4f;       // pairs mix as sqrt(a * b)
    float restitution = 0.0f;    // bounciness; pairs take the larger
    float density = 1.0f;
    bool trigger = false;        // reports overlaps, never pushes
    int layer = 0;               // 0..31, filtered by the layer matrix
    uint64_t user_data = 0;

    static ColliderDef2D circle(float radius, Vec2 offset = Vec2(0.0f));
    static ColliderDef2D box(Vec2 size, Vec2 offset = Vec2(0.0f), float angle = 0.0f);
    static ColliderDef2D edge(Vec2 a, Vec2 b);
};

enum class ContactPhase2D : uint8_t { Enter, Stay, Exit };

// One notification. a is the collider created first, b the other. Triggers (either side a
// trigger) and exits carry no points, normal or velocity.
struct ContactEvent2D {
    ContactPhase2D phase = ContactPhase2D::Enter;
    bool trigger = false;
    ColliderId2D collider_a, collider_b;
    BodyId2D body_a, body_b;
    int point_count = 0;
    std::array<Vec2, 2> points{};
    Vec2 normal{0.0f};             // unit, from a towards b
    Vec2 relative_velocity{0.0f};  // b's velocity minus a's, as they met (before the solve)
};

class PhysicsWorld2D {
public:
    static constexpr int kLayers = 32;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;
    using Listener = std::function<void(const ContactEvent2D&)>;

    PhysicsWorld2D();
    ~PhysicsWorld2D();
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // Simulates dt seconds (the engine's fixed 0.02), then reports the step's notifications:
    // all enters, then stays, then exits, each in the order of their colliders' creation.
    // A stay is reported every step for every touching or overlapping pair, resting or not.
    // Destroying bodies or colliders from the listener is deferred until the notifications
    // are over. A dt that is not positive and finite does nothing.
    void step(float dt);
    void set_listener(Listener listener);
    std::span<const ContactEvent2D> events() const;  // the last step's notifications

    Vec2 gravity() const;
    void set_gravity(Vec2 gravity);

    // The layer matrix, symmetric, all pairs colliding at first. Changes apply from the next step.
    void set_layers_collide(int layer_a, int layer_b, bool collide);
    bool layers_collide(int layer_a, int layer_b) const;

    // Bodies. An invalid definition (a non-finite number) logs a warning and gives the empty id.
    BodyId2D create_body(const BodyDef2D& def);
    // Its colliders go with it; their pairs end without exit notifications.
    void destroy_body(BodyId2D body);
    bool alive(BodyId2D body) const;
    size_t body_count() const;

    uint64_t user_data(BodyId2D body) const;
    void set_user_data(BodyId2D body, uint64_t data);
    BodyType2D type(BodyId2D body) const;
    void set_type(BodyId2D body, BodyType2D type);
    Vec2 position(BodyId2D body) const;
    void set_position(BodyId2D body, Vec2 position);  // teleports
    float angle(BodyId2D body) const;
    void set_angle(BodyId2D body, float degrees);
    Vec2 velocity(BodyId2D body) const;
    void set_velocity(BodyId2D body, Vec2 velocity);
    float angular_velocity(BodyId2D body) const;
    void set_angular_velocity(BodyId2D body, float degrees_per_second);
    float gravity_scale(BodyId2D body) const;
    void set_gravity_scale(BodyId2D body, float scale);
    bool bullet(BodyId2D body) const;
    void set_bullet(BodyId2D body, bool bullet);
    bool fixed_rotation(BodyId2D body) const;
    void set_fixed_rotation(BodyId2D body, bool fixed);
    bool enabled(BodyId2D body) const;
    void set_enabled(BodyId2D body, bool enabled);  // a disabled body leaves all its pairs
    float mass(BodyId2D body) const;
    void apply_force(BodyId2D body, Vec2 force);      // at the centre of mass, for this step
    void apply_impulse(BodyId2D body, Vec2 impulse);  // at the centre of mass, at once

    // Colliders. An invalid definition (dead body, non-finite number, layer outside 0..31,
    // a radius or box side below 0.005, an edge shorter than that, negative density) logs a
    // warning and gives the empty id.
    ColliderId2D add_collider(BodyId2D body, const ColliderDef2D& def);
    void destroy_collider(ColliderId2D collider);
    bool alive(ColliderId2D collider) const;
    BodyId2D body_of(ColliderId2D collider) const;
    uint64_t user_data(ColliderId2D collider) const;
    int layer(ColliderId2D collider) const;
    void set_layer(ColliderId2D collider, int layer);
    bool trigger(ColliderId2D collider) const;
    void set_trigger(ColliderId2D collider, bool trigger);
    void set_friction(ColliderId2D collider, float friction);
    void set_restitution(ColliderId2D collider, float restitution);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
