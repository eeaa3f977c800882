#pragma once
// Value types of the 3D physics world: ids, descriptions, events and query hits.
#include <cstdint>
#include <span>
#include <variant>

#include "engine/math_types.h"

namespace engine {

struct Mesh;

// A handle into PhysicsWorld3D. It reads as stale (every call ignores it) once its
// target is removed, even if the slot is reused.
template <class Tag>
struct PhysicsId {
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t index = kNone;
    uint32_t generation = 0;
    explicit operator bool() const { return index != kNone; }
    friend bool operator==(PhysicsId, PhysicsId) = default;
};
using BodyId = PhysicsId<struct BodyTag>;
using ColliderId = PhysicsId<struct ColliderTag>;

inline constexpr int kPhysicsLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xffffffffu;
// The layer of things rays should not see (volumes, effects).
inline constexpr int kIgnoreRaycastLayer = 2;
// What a query sees when given no mask: every layer but the one that ignores rays.
inline constexpr uint32_t kDefaultQueryLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

enum class ForceMode : uint8_t {
    Force,           // newtons, integrated over the step
    Impulse,         // newton-seconds
    VelocityChange,  // metres per second, whatever the mass
    Acceleration,    // metres per second squared, integrated over the step
};

enum class QueryTriggers : uint8_t { Collide, Ignore };

enum class Axis : uint8_t { X, Y, Z };

struct BoxShape {
    Vec3 size{1.0f};
    Vec3 center{0.0f};
};
struct SphereShape {
    float radius = 0.5f;
    Vec3 center{0.0f};
};
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    Axis direction = Axis::Y;
    Vec3 center{0.0f};
};
// The mesh is copied (scaled) when the collider is built; update_mesh rebuilds it.
struct MeshShape {
    const Mesh* mesh = nullptr;
    bool convex = false;  // convex hull of the vertices, else the triangles themselves
    Vec3 scale{1.0f};
};
// Height field with its corner at the collider's pose: heights[z * resolution + x]
// in 0..1, scaled by size.y; size.x and size.z span the grid.
struct TerrainShape {
    int resolution = 0;
    Vec3 size{1.0f};
    std::span<const float> heights;
};
using ShapeDesc = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape, TerrainShape>;

struct ColliderDesc {
    ShapeDesc shape = BoxShape{};
    Vec3 local_position{0.0f};  // relative to the body (or to the static pose)
    Quat local_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool trigger = false;
    int layer = 0;
    float friction = 0.6f;  // a body uses its first solid collider's material
    float restitution = 0.0f;
    uint64_t user_data = 0;
};

struct AxisFlags {
    bool x = false, y = false, z = false;
};

struct BodySettings {
    float mass = 1.0f;
    float drag = 0.0f;  // v *= 1 / (1 + drag * dt) every step
    float angular_drag = 0.05f;
    bool use_gravity = true;
    bool kinematic = false;
    bool continuous = false;  // swept collision: a sphere as wide as the (largest) convex collider
    AxisFlags freeze_position;
    AxisFlags freeze_rotation;
};

struct BodyDesc {
    BodySettings settings;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t user_data = 0;
};

// One side of a reported pair.
struct ColliderRef {
    ColliderId collider;
    BodyId body;  // empty for static colliders
    uint64_t user_data = 0;
    bool trigger = false;
};

enum class ContactPhase : uint8_t { Enter, Stay, Exit };

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // from b towards a
    float separation = 0.0f;  // negative when penetrating
};

// Pairs are keyed (lower collider index, higher collider index): `a` is the collider
// with the lower index. Events of a step come sorted by that key; exits caused by a
// removal come first, in removal order, flagged `removed`.
struct ContactEvent {
    ContactPhase phase = ContactPhase::Enter;
    bool removed = false;
    ColliderRef a, b;
    Vec3 normal{0.0f};             // of the first point, from b towards a
    Vec3 relative_velocity{0.0f};  // a's minus b's linear velocity before the step
    float impulse = 0.0f;          // total normal impulse the solver applied
    std::span<const ContactPoint> points;  // empty on exit; valid until the next step
};

struct TriggerEvent {
    ContactPhase phase = ContactPhase::Enter;
    bool removed = false;
    ColliderRef a, b;  // at least one of them is a trigger
};

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    ColliderRef collider;
};

struct CharacterDesc {
    float radius = 0.5f;
    float height = 2.0f;
    Vec3 center{0.0f};  // capsule centre relative to the position
    float slope_limit = 45.0f;  // degrees
    float step_offset = 0.3f;
    float skin_width = 0.02f;
    int layer = 0;
    uint64_t user_data = 0;
    Vec3 position{0.0f};
};

struct CharacterHit {
    ColliderRef collider;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 move_direction{0.0f};
    float move_length = 0.0f;
};

struct CharacterFlags {
    bool sides = false, above = false, below = false;
};

}  // namespace engine
