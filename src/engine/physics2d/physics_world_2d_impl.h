#pragma once
// Inside of PhysicsWorld2D, shared by its source files only.
#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log.h"

#include "engine/physics2d/physics_world_2d.h"

// Helpers and bookkeeping of the 2D world, kept in their own namespace so their short names
// never meet another module's.
namespace engine::physics2d_detail {

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline b2Vec2 to_b2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 from_b2(b2Vec2 v) { return {v.x, v.y}; }
inline bool finite(float v) { return std::isfinite(v); }
inline bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool valid_layer(int layer) { return layer >= 0 && layer < PhysicsWorld2D::kLayers; }

// Non-finite or invalid input is dropped rather than let into the solver, where it would
// poison every body it touches. Warns once per kind of input.
inline bool accept(bool ok, const char* what) {
    if (!ok)
        log_once(std::string("physics2d.reject.") + what, LogLevel::Warning,
                 std::string("physics 2D: ignored a non-finite or invalid ") + what);
    return ok;
}

struct BodySlot2D {
    b2Body* body = nullptr;  // null while the slot is free
    uint32_t generation = 1;
    uint64_t user_data = 0;
};

struct ColliderSlot2D {
    b2Fixture* fixture = nullptr;  // null while the slot is free
    uint32_t generation = 1;
    uint32_t body_index = 0;
    uint64_t serial = 0;  // creation order, which orders the notifications
    int layer = 0;
    uint64_t user_data = 0;
};

// Two colliders touching (or overlapping, for triggers) after a step; a is the older one.
struct Pair2D {
    uint64_t serial_a = 0, serial_b = 0;
    bool trigger = false;
    uint32_t collider_a = 0, collider_b = 0;  // slot indices
    const b2Contact* contact = nullptr;       // valid only during the step that found it
    bool flipped = false;                     // Box2D's fixture A is our b

    friend bool operator<(const Pair2D& l, const Pair2D& r) {
        if (l.serial_a != r.serial_a) return l.serial_a < r.serial_a;
        if (l.serial_b != r.serial_b) return l.serial_b < r.serial_b;
        return l.trigger < r.trigger;
    }
};

// How a pair met, seen before the solver pushed it apart.
struct Impact2D {
    uint64_t serial_a = 0, serial_b = 0;
    uint32_t sequence = 0;  // the first record of a pair in a step wins
    int point_count = 0;
    std::array<Vec2, 2> points{};
    Vec2 normal{0.0f};  // from a towards b
    Vec2 relative_velocity{0.0f};
};

}  // namespace engine::physics2d_detail

namespace engine {
using namespace physics2d_detail;

struct PhysicsWorld2D::Impl final : b2ContactFilter, b2ContactListener {
    Impl();

    b2World world;
    std::vector<BodySlot2D> bodies;
    std::vector<uint32_t> free_bodies;
    std::vector<ColliderSlot2D> colliders;
    std::vector<uint32_t> free_colliders;
    uint64_t next_serial = 1;
    size_t live_bodies = 0;
    std::array<uint32_t, kLayers> layer_masks{};  // bit b of masks[a]: layers a and b collide

    Listener listener;
    bool dispatching = false;
    struct Deferred {
        bool is_body;
        uint32_t index, generation;
    };
    std::vector<Deferred> deferred;

    std::vector<Pair2D> pairs, previous_pairs;
    std::vector<Impact2D> impacts;
    std::vector<ContactEvent2D> events, stays, exits;

    b2Body* body(BodyId2D id) const;
    b2Fixture* fixture(ColliderId2D id) const;
    uint32_t slot_of(b2Fixture* f) const { return static_cast<uint32_t>(f->GetUserData().pointer); }

    void destroy_body_now(uint32_t index);
    void destroy_collider_now(uint32_t index);
    void release_collider(uint32_t index);  // frees the slot and forgets its pairs
    void refilter_layers(int layer_a, int layer_b);

    // Contact bookkeeping (contacts_2d.cpp).
    void collect_pairs();
    void build_events();
    void dispatch_events();
    ContactEvent2D make_event(const Pair2D& pair, ContactPhase2D phase) const;

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void PreSolve(b2Contact* contact, const b2Manifold* old_manifold) override;
};

}  // namespace engine
