// Colliders: the shapes on a body, their material, trigger flag and layer.
#include "engine/physics2d/physics_world_2d_impl.h"

namespace engine {
namespace {

constexpr float kMinFeature = 0.005f;  // Box2D's linear slop: smaller shapes break its solver

// Whether the shape is one Box2D can collide without degenerate maths.
bool valid_shape(const ColliderDef2D& d) {
    // A negative density is refused, but negative friction or restitution passes, because
    // add_collider clamps those two to zero.
    if (!finite(d.friction) || !finite(d.restitution) || !finite(d.density) || d.density < 0) return false;
    switch (d.shape) {
        case Shape2D::Circle: return finite(d.radius) && finite(d.offset) && d.radius >= kMinFeature;
        case Shape2D::Box:
            return finite(d.size) && finite(d.offset) && finite(d.angle) && d.size.x >= kMinFeature &&
                   d.size.y >= kMinFeature;
        case Shape2D::Edge:
            return finite(d.point_a) && finite(d.point_b) && glm::length(d.point_b - d.point_a) >= kMinFeature;
    }
    // Reached only when the shape holds a value outside the three cases, which counts as invalid.
    return false;
}

// Box2D keeps contacts per body, so the list also holds those of the body's other fixtures and has
// to be filtered by fixture.
template <class F>
void for_each_contact(b2Fixture* f, F&& f_contact) {
    for (b2ContactEdge* e = f->GetBody()->GetContactList(); e; e = e->next)
        if (e->contact->GetFixtureA() == f || e->contact->GetFixtureB() == f) f_contact(e->contact);
}

}  // namespace

ColliderDef2D ColliderDef2D::circle(float radius, Vec2 offset) {
    ColliderDef2D d;
    d.shape = Shape2D::Circle;
    d.radius = radius;
    d.offset = offset;
    return d;
}

ColliderDef2D ColliderDef2D::box(Vec2 size, Vec2 offset, float angle) {
    ColliderDef2D d;
    d.shape = Shape2D::Box;
    d.size = size;
    d.offset = offset;
    d.angle = angle;
    return d;
}

ColliderDef2D ColliderDef2D::edge(Vec2 a, Vec2 b) {
    ColliderDef2D d;
    d.shape = Shape2D::Edge;
    d.point_a = a;
    d.point_b = b;
    return d;
}

// The checks all come before a slot is taken, so a refused definition changes nothing in the slot
// table and returns a default id.
ColliderId2D PhysicsWorld2D::add_collider(BodyId2D body_id, const ColliderDef2D& def) {
    b2Body* b = impl_->body(body_id);
    if (!accept(b != nullptr, "collider body") || !accept(valid_layer(def.layer), "collider layer") ||
        !accept(valid_shape(def), "collider shape"))
        return {};

    // Declared outside the switch because fd.shape only points at one of them until CreateFixture,
    // which copies the shape. They may go out of scope afterwards.
    b2CircleShape circle;
    b2PolygonShape box;
    b2EdgeShape edge;
    b2FixtureDef fd;
    switch (def.shape) {
        case Shape2D::Circle:
            circle.m_radius = def.radius;
            circle.m_p = to_b2(def.offset);
            fd.shape = &circle;
            break;
        case Shape2D::Box:
            // SetAsBox wants half extents and radians: a size of (2, 1) at 90 degrees is passed as
            // 1, 0.5 and about 1.571.
            box.SetAsBox(def.size.x * 0.5f, def.size.y * 0.5f, to_b2(def.offset), def.angle * kDegToRad);
            fd.shape = &box;
            break;
        case Shape2D::Edge:
            edge.SetTwoSided(to_b2(def.point_a), to_b2(def.point_b));
            fd.shape = &edge;
            break;
    }
    fd.friction = std::max(def.friction, 0.0f);
    fd.restitution = std::max(def.restitution, 0.0f);
    fd.density = def.density;
    fd.isSensor = def.trigger;

    uint32_t index;
    if (!impl_->free_colliders.empty()) {
        index = impl_->free_colliders.back();
        impl_->free_colliders.pop_back();
    } else {
        index = static_cast<uint32_t>(impl_->colliders.size());
        impl_->colliders.emplace_back();
    }
    // The reference is taken only now, since emplace_back above may move the whole array.
    ColliderSlot2D& slot = impl_->colliders[index];
    slot.body_index = body_id.index;
    // Slot indices are reused but serials keep counting up. Contact pairs are ordered and matched
    // by serial, so a new collider in an old slot is not taken for its predecessor.
    slot.serial = impl_->next_serial++;
    slot.layer = def.layer;
    slot.user_data = def.user_data;
    fd.userData.pointer = index;  // set before creation: the filter may read it at once
    slot.fixture = b->CreateFixture(&fd);
    return {index, slot.generation};
}

// While listeners run or Box2D is stepping, the removal is only queued and the collider stays
// alive until the events have been dispatched. The generation is queued too, so that the handle
// can be checked again then and a collider queued twice does not take down a later user of the
// slot.
void PhysicsWorld2D::destroy_collider(ColliderId2D id) {
    if (!impl_->fixture(id)) return;
    if (impl_->dispatching || impl_->world.IsLocked()) {
        impl_->deferred.push_back({false, id.index, id.generation});
        return;
    }
    impl_->destroy_collider_now(id.index);
}

bool PhysicsWorld2D::alive(ColliderId2D id) const { return impl_->fixture(id) != nullptr; }

BodyId2D PhysicsWorld2D::body_of(ColliderId2D id) const {
    if (!impl_->fixture(id)) return {};
    const uint32_t b = impl_->colliders[id.index].body_index;
    // The slot stores just the body's index; the current generation is right because a live
    // fixture implies that its body is alive.
    return {b, impl_->bodies[b].generation};
}

uint64_t PhysicsWorld2D::user_data(ColliderId2D id) const {
    return impl_->fixture(id) ? impl_->colliders[id.index].user_data : 0;
}

int PhysicsWorld2D::layer(ColliderId2D id) const { return impl_->fixture(id) ? impl_->colliders[id.index].layer : 0; }
void PhysicsWorld2D::set_layer(ColliderId2D id, int layer) {
    b2Fixture* f = impl_->fixture(id);
    if (!f || !accept(valid_layer(layer), "layer")) return;
    // The slot has to hold the new layer before Refilter, which makes Box2D put existing and
    // possible pairs through the filter again. Without that call, current contacts would keep the
    // outcome of the old layer.
    impl_->colliders[id.index].layer = layer;
    f->Refilter();
}

bool PhysicsWorld2D::trigger(ColliderId2D id) const {
    const b2Fixture* f = impl_->fixture(id);
    return f && f->IsSensor();
}
void PhysicsWorld2D::set_trigger(ColliderId2D id, bool on) {
    if (b2Fixture* f = impl_->fixture(id)) f->SetSensor(on);
}

// Contacts mix friction and restitution when they begin, so touching ones are remixed here.
void PhysicsWorld2D::set_friction(ColliderId2D id, float friction) {
    b2Fixture* f = impl_->fixture(id);
    if (!f || !accept(finite(friction), "friction")) return;
    // Same rule as at creation: a finite negative value becomes zero, whereas NaN or infinity
    // leaves the old friction in place.
    f->SetFriction(std::max(friction, 0.0f));
    for_each_contact(f, [](b2Contact* c) { c->ResetFriction(); });
}
void PhysicsWorld2D::set_restitution(ColliderId2D id, float restitution) {
    b2Fixture* f = impl_->fixture(id);
    if (!f || !accept(finite(restitution), "restitution")) return;
    f->SetRestitution(std::max(restitution, 0.0f));
    for_each_contact(f, [](b2Contact* c) { c->ResetRestitution(); });
}

}  // namespace engine
