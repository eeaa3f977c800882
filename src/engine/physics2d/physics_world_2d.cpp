/*
 * Turns ids into Box2D bodies and fixtures, and creates, changes and destroys bodies under them,
 * along with gravity and the layer matrix. An id is resolved by slot index and generation, so a
 * dead one yields null and the call falls back to a default or does nothing. Floating-point input
 * passes accept() before it reaches Box2D, and degrees become radians on the way in and degrees
 * again on the way out. Bodies destroyed while the world steps or notifications run are queued in
 * deferred; otherwise their slots go straight back to the free list.
 */
#include "engine/physics2d/physics_world_2d_impl.h"

namespace engine {
namespace {

b2BodyType to_b2(BodyType2D type) {
    switch (type) {
        case BodyType2D::Static: return b2_staticBody;
        case BodyType2D::Kinematic: return b2_kinematicBody;
        case BodyType2D::Dynamic: return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

BodyType2D from_b2(b2BodyType type) {
    switch (type) {
        case b2_staticBody: return BodyType2D::Static;
        case b2_kinematicBody: return BodyType2D::Kinematic;
        case b2_dynamicBody: return BodyType2D::Dynamic;
    }
    return BodyType2D::Dynamic;
}

// Skips 0 on wrap-around, because generation 0 marks the empty id: UINT32_MAX is followed by 1.
uint32_t next_generation(uint32_t g) { return g == UINT32_MAX ? 1 : g + 1; }

}  // namespace

// ---- impl --------------------------------------------------------------------

PhysicsWorld2D::Impl::Impl() : world(b2Vec2(0.0f, -9.81f)) {
    // All bits set, so every layer collides with every other until set_layers_collide clears a
    // pair.
    layer_masks.fill(UINT32_MAX);
    // Box2D keeps these raw pointers, so the Impl must stay at one address for as long as its
    // world lives.
    world.SetContactFilter(this);
    world.SetContactListener(this);
}

// The generation check rejects ids from an earlier use of the slot: once the body {3, 1} is
// destroyed, slot 3 holds generation 2 and the old id resolves to null even after reuse.
b2Body* PhysicsWorld2D::Impl::body(BodyId2D id) const {
    if (id.index >= bodies.size()) return nullptr;
    const BodySlot2D& slot = bodies[id.index];
    return slot.generation == id.generation ? slot.body : nullptr;
}

b2Fixture* PhysicsWorld2D::Impl::fixture(ColliderId2D id) const {
    if (id.index >= colliders.size()) return nullptr;
    const ColliderSlot2D& slot = colliders[id.index];
    return slot.generation == id.generation ? slot.fixture : nullptr;
}

// Bookkeeping only: the Box2D fixture is left for the caller to destroy. Dropping the collider's
// previous pairs means they end without an exit notification, and that no old pair names this
// index once another collider takes the slot.
void PhysicsWorld2D::Impl::release_collider(uint32_t index) {
    ColliderSlot2D& slot = colliders[index];
    slot.fixture = nullptr;
    slot.generation = next_generation(slot.generation);
    free_colliders.push_back(index);
    std::erase_if(previous_pairs,
                  [index](const Pair2D& p) { return p.collider_a == index || p.collider_b == index; });
}

// Needs a slot that is in use. The fixture pointer is saved first because release_collider()
// clears it.
void PhysicsWorld2D::Impl::destroy_collider_now(uint32_t index) {
    b2Fixture* f = colliders[index].fixture;
    release_collider(index);
    f->GetBody()->DestroyFixture(f);
}

void PhysicsWorld2D::Impl::destroy_body_now(uint32_t index) {
    BodySlot2D& slot = bodies[index];
    // DestroyBody frees the fixtures too, so their slots must be released while the list can still
    // be walked.
    for (b2Fixture* f = slot.body->GetFixtureList(); f; f = f->GetNext()) release_collider(slot_of(f));
    world.DestroyBody(slot.body);
    slot.body = nullptr;
    slot.generation = next_generation(slot.generation);
    free_bodies.push_back(index);
    --live_bodies;
}

// Existing contacts keep their old filter result until Refilter() flags them, so a matrix change
// would otherwise miss pairs already in contact.
void PhysicsWorld2D::Impl::refilter_layers(int layer_a, int layer_b) {
    for (const ColliderSlot2D& slot : colliders)
        if (slot.fixture && (slot.layer == layer_a || slot.layer == layer_b)) slot.fixture->Refilter();
}

// Replaces Box2D's own category and mask filtering, so the layer matrix alone decides here.
// Reading one row is enough because set_layers_collide writes both halves.
bool PhysicsWorld2D::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const int la = colliders[slot_of(a)].layer, lb = colliders[slot_of(b)].layer;
    return (layer_masks[static_cast<size_t>(la)] >> lb) & 1u;
}

// ---- world -------------------------------------------------------------------

PhysicsWorld2D::PhysicsWorld2D() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
PhysicsWorld2D::~PhysicsWorld2D() = default;

void PhysicsWorld2D::set_listener(Listener listener) { impl_->listener = std::move(listener); }
std::span<const ContactEvent2D> PhysicsWorld2D::events() const { return impl_->events; }

Vec2 PhysicsWorld2D::gravity() const { return from_b2(impl_->world.GetGravity()); }
void PhysicsWorld2D::set_gravity(Vec2 g) {
    if (accept(finite(g), "gravity")) impl_->world.SetGravity(to_b2(g));
}

void PhysicsWorld2D::set_layers_collide(int a, int b, bool collide) {
    if (!accept(valid_layer(a) && valid_layer(b), "layer")) return;
    // Writes one cell of the matrix; both halves are set to keep it symmetric. Separating layers 2
    // and 5 clears bit 5 of row 2 and bit 2 of row 5.
    auto set_bit = [&](int row, int col) {
        uint32_t& mask = impl_->layer_masks[static_cast<size_t>(row)];
        mask = collide ? mask | (1u << col) : mask & ~(1u << col);
    };
    set_bit(a, b);
    set_bit(b, a);
    impl_->refilter_layers(a, b);
}

bool PhysicsWorld2D::layers_collide(int a, int b) const {
    // An invalid layer reads as not colliding, and the check also keeps the index and the shift in
    // range.
    if (!valid_layer(a) || !valid_layer(b)) return false;
    return (impl_->layer_masks[static_cast<size_t>(a)] >> b) & 1u;
}

// ---- bodies ------------------------------------------------------------------

BodyId2D PhysicsWorld2D::create_body(const BodyDef2D& def) {
    const bool ok = finite(def.position) && finite(def.angle) && finite(def.velocity) &&
                    finite(def.angular_velocity) && finite(def.linear_damping) &&
                    finite(def.angular_damping) && finite(def.gravity_scale);
    // Checked before a slot is taken, so a rejected definition leaves the free list and the slots
    // untouched.
    if (!accept(ok, "body definition")) return {};

    uint32_t index;
    // Reuses the most recently freed slot, whose generation was already raised on release; the
    // array grows only when none is free.
    if (!impl_->free_bodies.empty()) {
        index = impl_->free_bodies.back();
        impl_->free_bodies.pop_back();
    } else {
        index = static_cast<uint32_t>(impl_->bodies.size());
        impl_->bodies.emplace_back();
    }
    b2BodyDef bd;
    bd.type = to_b2(def.type);
    bd.position = to_b2(def.position);
    bd.angle = def.angle * kDegToRad;
    bd.linearVelocity = to_b2(def.velocity);
    bd.angularVelocity = def.angular_velocity * kDegToRad;
    // Negative damping would speed the body up, so it is raised to zero.
    bd.linearDamping = std::max(def.linear_damping, 0.0f);
    bd.angularDamping = std::max(def.angular_damping, 0.0f);
    bd.gravityScale = def.gravity_scale;
    bd.bullet = def.bullet;
    bd.fixedRotation = def.fixed_rotation;
    // The slot index rather than an address, since growing the bodies vector can move its slots.
    bd.userData.pointer = index;

    BodySlot2D& slot = impl_->bodies[index];
    slot.body = impl_->world.CreateBody(&bd);
    slot.user_data = def.user_data;
    ++impl_->live_bodies;
    return {index, slot.generation};
}

void PhysicsWorld2D::destroy_body(BodyId2D id) {
    if (!impl_->body(id)) return;
    // Box2D cannot destroy bodies while locked, and listeners may still use the ids in the events
    // they receive. A queued body stays alive to lookups until it is really destroyed; the stored
    // generation identifies which use of the slot was meant.
    if (impl_->dispatching || impl_->world.IsLocked())
        impl_->deferred.push_back({true, id.index, id.generation});
    else
        impl_->destroy_body_now(id.index);
}

bool PhysicsWorld2D::alive(BodyId2D id) const { return impl_->body(id) != nullptr; }
size_t PhysicsWorld2D::body_count() const { return impl_->live_bodies; }

uint64_t PhysicsWorld2D::user_data(BodyId2D id) const {
    return impl_->body(id) ? impl_->bodies[id.index].user_data : 0;
}
void PhysicsWorld2D::set_user_data(BodyId2D id, uint64_t data) {
    if (impl_->body(id)) impl_->bodies[id.index].user_data = data;
}

BodyType2D PhysicsWorld2D::type(BodyId2D id) const {
    const b2Body* b = impl_->body(id);
    return b ? from_b2(b->GetType()) : BodyType2D::Static;
}
void PhysicsWorld2D::set_type(BodyId2D id, BodyType2D type) {
    // Box2D recomputes the mass from the fixtures on a type change and drops the body's current
    // contacts.
    if (b2Body* b = impl_->body(id)) b->SetType(to_b2(type));
}

Vec2 PhysicsWorld2D::position(BodyId2D id) const {
    const b2Body* b = impl_->body(id);
    return b ? from_b2(b->GetPosition()) : Vec2(0.0f);
}
void PhysicsWorld2D::set_position(BodyId2D id, Vec2 p) {
    b2Body* b = impl_->body(id);
    // The id is tested before accept(), so a dead body returns quietly and only bad numbers on a
    // live one are logged.
    if (!b || !accept(finite(p), "position")) return;
    b->SetTransform(to_b2(p), b->GetAngle());
    // SetTransform does not wake a sleeping body, which would otherwise hang at its new place
    // without falling.
    b->SetAwake(true);
}

float PhysicsWorld2D::angle(BodyId2D id) const {
    const b2Body* b = impl_->body(id);
    // The angle is not wrapped: a body that has made one and a half turns reads 540, not 180.
    return b ? b->GetAngle() * kRadToDeg : 0.0f;
}
void PhysicsWorld2D::set_angle(BodyId2D id, float degrees) {
    b2Body* b = impl_->body(id);
    if (!b || !accept(finite(degrees), "angle")) return;
    b->SetTransform(b->GetPosition(), degrees * kDegToRad);
    b->SetAwake(true);
}

Vec2 PhysicsWorld2D::velocity(BodyId2D id) const {
    const b2Body* b = impl_->body(id);
    return b ? from_b2(b->GetLinearVelocity()) : Vec2(0.0f);
}
void PhysicsWorld2D::set_velocity(BodyId2D id, Vec2 v) {
    b2Body* b = impl_->body(id);
    if (b && accept(finite(v), "velocity")) b->SetLinearVelocity(to_b2(v));
}

float PhysicsWorld2D::angular_velocity(BodyId2D id) const {
    const b2Body* b = impl_->body(id);
    return b ? b->GetAngularVelocity() * kRadToDeg : 0.0f;
}
void PhysicsWorld2D::set_angular_velocity(BodyId2D id, float dps) {
    b2Body* b = impl_->body(id);
    if (b && accept(finite(dps), "angular velocity")) b->SetAngularVelocity(dps * kDegToRad);
}

float PhysicsWorld2D::gravity_scale(BodyId2D id) const {
    const b2Body* b = impl_->body(id);
    return b ? b->GetGravityScale() : 0.0f;
}
void PhysicsWorld2D::set_gravity_scale(BodyId2D id, float scale) {
    b2Body* b = impl_->body(id);
    if (b && accept(finite(scale), "gravity scale")) b->SetGravityScale(scale);
}

bool PhysicsWorld2D::bullet(BodyId2D id) const {
    const b2Body* b = impl_->body(id);
    return b && b->IsBullet();
}
void PhysicsWorld2D::set_bullet(BodyId2D id, bool on) {
    if (b2Body* b = impl_->body(id)) b->SetBullet(on);
}

bool PhysicsWorld2D::fixed_rotation(BodyId2D id) const {
    const b2Body* b = impl_->body(id);
    return b && b->IsFixedRotation();
}
void PhysicsWorld2D::set_fixed_rotation(BodyId2D id, bool fixed) {
    // Box2D also zeroes the spin and recomputes the mass data when this flag changes.
    if (b2Body* b = impl_->body(id)) b->SetFixedRotation(fixed);
}

bool PhysicsWorld2D::enabled(BodyId2D id) const {
    const b2Body* b = impl_->body(id);
    return b && b->IsEnabled();
}
void PhysicsWorld2D::set_enabled(BodyId2D id, bool on) {
    if (b2Body* b = impl_->body(id)) b->SetEnabled(on);
}

float PhysicsWorld2D::mass(BodyId2D id) const {
    const b2Body* b = impl_->body(id);
    return b ? b->GetMass() : 0.0f;
}
void PhysicsWorld2D::apply_force(BodyId2D id, Vec2 force) {
    b2Body* b = impl_->body(id);
    // The final true wakes a sleeping body, which would otherwise ignore the push. Box2D applies
    // forces and impulses to dynamic bodies only.
    if (b && accept(finite(force), "force")) b->ApplyForceToCenter(to_b2(force), true);
}
void PhysicsWorld2D::apply_impulse(BodyId2D id, Vec2 impulse) {
    b2Body* b = impl_->body(id);
    if (b && accept(finite(impulse), "impulse")) b->ApplyLinearImpulseToCenter(to_b2(impulse), true);
}

}  // namespace engine
