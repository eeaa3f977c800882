#pragma once
// Inside of PhysicsWorld3D, shared by its source files and the character controller.
//
// Bullet objects carry their owners in their user indices:
//   user index  = collider index when the object stands for one collider (a static
//                 collider, a follower, or a body with a single solid collider), else -1
//   user index2 = body index, or -1 for static colliders
//   user index3 = layer bits of the colliders the object carries
// Shapes carry their collider index as user index and the Impl as user pointer.
#include <btBulletDynamicsCommon.h>

#include <optional>

#include <memory>
#include <string_view>
#include <vector>

#include "engine/physics/collider_shape.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/swept_world.h"

struct btCollisionObjectWrapper;

namespace engine {

inline constexpr uint32_t kNoSlot = UINT32_MAX;

// Records in reusable slots, addressed by (index, generation).
template <class T>
class SlotTable {
public:
    template <class Tag>
    T* get(PhysicsId<Tag> id) {
        return id.index < slots_.size() && slots_[id.index].alive &&
                       slots_[id.index].generation == id.generation
                   ? &slots_[id.index].value
                   : nullptr;
    }
    template <class Tag>
    const T* get(PhysicsId<Tag> id) const {
        return const_cast<SlotTable*>(this)->get(id);
    }
    bool alive(uint32_t index) const { return index < slots_.size() && slots_[index].alive; }
    T& operator[](uint32_t index) { return slots_[index].value; }
    const T& operator[](uint32_t index) const { return slots_[index].value; }
    uint32_t generation(uint32_t index) const { return slots_[index].generation; }
    uint32_t size() const { return static_cast<uint32_t>(slots_.size()); }

    uint32_t add(T value) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = size();
            slots_.emplace_back();
        }
        // A record with lists takes over the room of the slot's last one.
        if constexpr (requires(T& a, T& b) { a.take_room(b); }) value.take_room(slots_[index].value);
        slots_[index].value = std::move(value);
        slots_[index].alive = true;
        return index;
    }
    void remove(uint32_t index) {
        T gone = std::move(slots_[index].value);
        slots_[index].value = T{};
        if constexpr (requires(T& a, T& b) { a.take_room(b); }) slots_[index].value.take_room(gone);
        slots_[index].alive = false;
        ++slots_[index].generation;  // unsigned: wraps harmlessly
        free_.push_back(index);
    }

private:
    struct Slot {
        T value;
        uint32_t generation = 0;
        bool alive = false;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

struct ColliderRecord {
    std::unique_ptr<ColliderShape> shape;
    // Own Bullet object of static colliders and followers; a body's solid colliders
    // live in the body's shape instead.
    std::unique_ptr<btRigidBody> object;
    btTransform local = btTransform::getIdentity();  // relative to body or pose, shape offset included
    btTransform pose = btTransform::getIdentity();   // static colliders: the pose they were given
    uint32_t body = kNoSlot;
    int layer = 0;
    bool trigger = false;
    bool moved_by_code = false;  // a static collider that now moves kinematic-style
    bool moved = false;          // such a collider placed by code since the last step
    float friction = 0.6f;
    float restitution = 0.0f;
    uint64_t user_data = 0;
};

struct BodyRecord {
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;  // with two or more solid colliders
    // Bullet's body frame relative to the object's pose: a lone collider's local pose,
    // so swept collision and the centre of mass sit on it.
    btTransform frame = btTransform::getIdentity();
    BodySettings settings;
    uint64_t user_data = 0;
    std::vector<uint32_t> solids;     // collider indices, in compound child order
    std::vector<uint32_t> followers;  // triggers and concave colliders moving with the body
    btVector3 pre_step_velocity{0, 0, 0};
    // Kinematic: the pose last given, exactly as given. Bullet never moves these bodies, so
    // it is their pose, read back without undoing `frame` (write-back and route followers
    // read it every step).
    Vec3 given_position{0.0f};
    Quat given_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool given = false;
    bool moved = false;       // kinematic: placed by code since the last step
    bool aabb_stale = false;  // kinematic: its bounds (and its followers') wait for the step
    bool swept_compound = false;  // counted in the world's swept_compounds

    // Empty lists with the room of another record's (a removed body's lists serve the next).
    void take_room(BodyRecord& other) {
        if (solids.empty()) {
            other.solids.clear();
            solids.swap(other.solids);
        }
        if (followers.empty()) {
            other.followers.clear();
            followers.swap(other.followers);
        }
    }
};

struct LayerMatrix {
    uint32_t rows[kPhysicsLayerCount];
    LayerMatrix() {
        for (uint32_t& row : rows) row = kAllLayers;
    }
    // True when some layer of `a` collides with some layer of `b`.
    bool overlap(uint32_t a, uint32_t b) const;
};

class LayerFilter : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorld3D::Impl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    const PhysicsWorld3D::Impl& impl_;
};

// Which colliders a query may report.
struct QueryFilter {
    uint32_t mask = kAllLayers;
    QueryTriggers triggers = QueryTriggers::Collide;
    uint32_t ignore = kNoSlot;  // a collider index left out (a character's own capsule)
};

// A collider pair touching in the last step, sorted by key.
struct TrackedPair {
    uint64_t key = 0;
    ColliderRef a, b;
    bool trigger = false;
};

struct PhysicsWorld3D::Impl {
    Impl();
    ~Impl();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SweptWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter{*this};
    btEmptyShape empty_shape;  // bodies with no solid collider
    btVector3 gravity{0, -9.81f, 0};

    SlotTable<BodyRecord> bodies;
    SlotTable<ColliderRecord> colliders;
    LayerMatrix layers;
    // Kinematic bodies moved since the last step: the step updates their bounds in the
    // broadphase once, however often they moved; a query before it does so itself.
    mutable std::vector<uint32_t> stale_bodies;
    std::vector<uint32_t> code_moved_statics;  // static colliders that move kinematic-style
    bool warned_unswept = false;  // a fast body that cannot be swept was logged
    // Shapes of removed box, sphere and capsule colliders, for new ones of the same size
    // (a stage adds and removes the same projectiles and wrecks all the time).
    struct SpareShape {
        ShapeKey key;
        std::unique_ptr<ColliderShape> shape;
    };
    static constexpr size_t kSpareShapes = 256;
    std::vector<SpareShape> spare_shapes;

    // Contact state: this step's touching manifolds, the pairs of the last step, and
    // the reusable event buffers.
    struct Touch {
        uint64_t key;
        int manifold;
        bool swapped;  // manifold body 0 holds the pair's `b`
    };
    std::vector<Touch> touches;
    std::vector<TrackedPair> tracked, next_tracked;
    std::vector<ContactEvent> contact_events, pending_contact_exits;
    std::vector<TriggerEvent> trigger_events, pending_trigger_exits;
    std::vector<ContactPoint> contact_points;

    // --- records (physics_world.cpp)
    ColliderId collider_id(uint32_t index) const { return {index, colliders.generation(index)}; }
    BodyId body_id(uint32_t index) const { return {index, bodies.generation(index)}; }
    ColliderRef collider_ref(uint32_t index) const;
    BodyRecord* body(BodyId id) { return bodies.get(id); }
    const BodyRecord* body(BodyId id) const { return bodies.get(id); }
    BodyRecord* dynamic_body(BodyId id);  // null for kinematic ones too
    ColliderId add_collider(uint32_t body, const ColliderDesc& desc, const btTransform& pose, bool kinematic);
    void remove_collider(uint32_t index);
    void free_collider(uint32_t index);  // its slot, keeping a reusable shape
    std::unique_ptr<ColliderShape> take_shape(const ShapeDesc& desc, std::string& error);
    void move_static(uint32_t index, const btTransform& pose, bool teleport);
    void replace_shape(uint32_t index, std::unique_ptr<ColliderShape> shape);
    void attach_object(ColliderRecord& c, uint32_t index, bool kinematic);
    void rebuild_body_shape(uint32_t body);
    void reinsert_body(uint32_t body);
    float swept_radius(const BodyRecord& b) const;
    void make_kinematic(btRigidBody& object);
    btTransform object_pose(const BodyRecord& b) const { return b.rb->getWorldTransform() * b.frame.inverse(); }
    void set_body_transform(uint32_t body, const btTransform& pose, bool teleport);
    void sync_followers(const BodyRecord& b, bool teleport, bool update_aabbs = true);
    void flush_stale_aabbs() const;
    void settle_kinematic(btRigidBody& object, bool moved);
    void wake_pairs_of(const btCollisionObject* object);
    void wake_overlapping(const btCollisionObject& object);

    // --- layers (layers.cpp)
    static void install_bullet_hooks();
    static uint32_t layer_bits(const btCollisionObject* o);
    void set_layer_bits(btCollisionObject& o, uint32_t bits);
    bool objects_may_collide(const btCollisionObject* a, const btCollisionObject* b) const;
    bool shapes_may_collide(const btCollisionShape* a, const btCollisionShape* b) const;
    void drop_ignored_pairs();
    void refresh_pairs_of_layer(int layer);

    // --- contacts (contacts.cpp)
    uint32_t collider_of(const btCollisionObject* o, int child_index) const;
    uint32_t collider_of_leaf(const btCollisionObjectWrapper* w) const;
    void before_step(float dt);
    void collect_events();
    void drop_tracked_pairs(uint32_t collider);

    // --- queries (queries.cpp)
    bool object_passes(const btCollisionObject* o, const QueryFilter& filter) const;
    bool collider_passes(uint32_t collider, const QueryFilter& filter) const;
    RaycastHit make_hit(uint32_t collider, const btVector3& point, const btVector3& normal, float distance) const;
    std::optional<RaycastHit> ray(Vec3 origin, Vec3 direction, float max_distance, const QueryFilter& filter) const;
    std::optional<RaycastHit> sweep(const btConvexShape& shape, const btTransform& from, Vec3 direction,
                                    float max_distance, const QueryFilter& filter) const;
    void overlap(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& filter,
                 std::vector<ColliderId>& out) const;
};

// Logs a rejected call once per kind of mistake, so a bad value each frame can't flood.
void log_rejected(std::string_view what);

}  // namespace engine
