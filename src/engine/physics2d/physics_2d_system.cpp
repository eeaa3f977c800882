/*
 * Keeps the Box2D world in step with the scene's Rigidbody2D and Collider2D components. Each
 * physics step pushes settings and poses changed by code into the bodies, plans and builds the
 * fixtures, advances the simulation, writes the new poses back to the transforms and then calls
 * the contact and trigger hooks. The components hold the state this relies on: body and fixture
 * ids, the definitions last built, and the poses last exchanged, by which a move made by code is
 * told from one made by the simulation. The natural mass summed while planning must be complete
 * before building starts.
 */
#include "engine/physics2d/physics_2d_system.h"

#include <algorithm>
#include <cmath>

#include "engine/math.h"

namespace engine {
namespace {

// Both tables are indexed by the numeric value of ContactPhase2D, so their order has to follow
// that enum.
constexpr const char* kContactHooks[3] = {"on_contact_enter_2d", "on_contact_stay_2d", "on_contact_exit_2d"};
constexpr const char* kTriggerHooks[3] = {"on_trigger_enter_2d", "on_trigger_stay_2d", "on_trigger_exit_2d"};

Vec2 position_of(const Transform& t) {
    const Vec3 p = t.position();
    return {p.x, p.y};
}

// The turn about z, read off the x axis so that tilts about x or y do not leak in.
float angle_of(const Transform& t) {
    const Vec3 r = t.right();
    return std::atan2(r.y, r.x) * kRad2Deg;
}

BodyType2D to_body_type(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return BodyType2D::Kinematic;
        case RigidbodyType2D::Static: return BodyType2D::Static;
        default: return BodyType2D::Dynamic;
    }
}

// Box2D's user data carries the component's handle, so a notification finds its component
// only while that component lives.
uint64_t pack(Handle h) { return (uint64_t(h.index) << 32) | h.generation; }
// Reverses pack: index 3 with generation 2 travels as 0x0000000300000002, and the two halves come
// out again.
Handle unpack(uint64_t d) { return {uint32_t(d >> 32), uint32_t(d & 0xffffffffu)}; }

// Edges count as zero, as they have no mass in Box2D. A body carrying nothing but edges therefore
// ends with a natural mass of zero.
float area(const ColliderDef2D& d) {
    switch (d.shape) {
        case Shape2D::Circle: return kPi * d.radius * d.radius;
        case Shape2D::Box: return d.size.x * d.size.y;
        default: return 0.0f;
    }
}

// Everything that needs a new fixture when it changes; the rest is set in place.
bool same_shape(const ColliderDef2D& a, const ColliderDef2D& b) {
    // Exact float comparison is intended, as unchanged inputs reproduce the same bits. Density
    // belongs here, so a change of mass also leads to new fixtures.
    return a.shape == b.shape && a.radius == b.radius && a.size == b.size && a.offset == b.offset &&
           a.angle == b.angle && a.point_a == b.point_a && a.point_b == b.point_b && a.density == b.density &&
           a.user_data == b.user_data;
}

// Built from local transforms only: a body's own pose never enters, so a moving body's
// shapes come out bit for bit the same every step and are not rebuilt.
ShapeFrame2D frame_of(const SceneObject& collider, const SceneObject& body) {
    ShapeFrame2D f;
    const Vec3 bs = body.transform().lossy_scale();
    const Vec3 cs = collider.transform().lossy_scale();
    // The body scale keeps its sign so that a mirrored object mirrors its offsets, while the size
    // scale drops it, since valid_shape refuses negative sizes.
    f.body_scale = {bs.x, bs.y};
    f.size_scale = {std::abs(cs.x), std::abs(cs.y)};
    if (&collider == &body) return f;
    f.identity = false;
    Mat4 m(1.0f);
    // Each parent is multiplied on the left, so a point passes through the collider's own
    // transform first. The walk stops short of the body, whose scale is applied separately through
    // body_scale.
    for (const SceneObject* o = &collider; o && o != &body; o = o->transform().parent()) {
        const Transform& t = o->transform();
        m = trs(t.local_position(), t.local_rotation(), t.local_scale()) * m;
    }
    f.local = m;
    // m[0] is where the x axis ends up: after a quarter turn it is (0, 1), which gives 90 degrees.
    f.angle = std::atan2(m[0][1], m[0][0]) * kRad2Deg;
    return f;
}

}  // namespace

// Components enabled before this service existed could not register themselves, as on_enable does
// nothing without it, so they are gathered here. A later second registration is harmless because
// both add methods look for duplicates.
Physics2DSystem::Physics2DSystem(World& world) : world_(world) {
    physics_.set_gravity({0.0f, -9.81f});
    std::vector<Rigidbody2D*> bodies;
    world.find_components(bodies);
    for (Rigidbody2D* rb : bodies)
        if (rb->is_active_and_enabled()) add_body(*rb);
    std::vector<Collider2D*> colliders;
    world.find_components(colliders);
    for (Collider2D* c : colliders)
        if (c->is_active_and_enabled()) add_collider(*c);
}

void Physics2DSystem::ignore_layer_collision(int a, int b, bool ignore) { physics_.set_layers_collide(a, b, !ignore); }
bool Physics2DSystem::layer_collision_ignored(int a, int b) const { return !physics_.layers_collide(a, b); }

// ---- membership ------------------------------------------------------------------

void Physics2DSystem::add_body(Rigidbody2D& rb) {
    if (std::find(bodies_.begin(), bodies_.end(), &rb) == bodies_.end()) bodies_.push_back(&rb);
    if (!physics_.alive(rb.body_)) create_body(rb);  // at once, so velocity and forces work before the step
}

void Physics2DSystem::remove_body(Rigidbody2D& rb) {
    std::erase(bodies_, &rb);
    physics_.destroy_body(rb.body_);  // its colliders move elsewhere at the next step
    rb.body_ = {};
    // Cleared along with the body, so that a velocity saved from it is not given to the next one.
    rb.restore_velocity_ = false;
    rb.move_pending_ = false;
}

void Physics2DSystem::add_collider(Collider2D& c) {
    // Only joins the list. Its body and fixtures are made in the next physics_step, when the owner
    // and the final field values are known.
    if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
}

void Physics2DSystem::remove_collider(Collider2D& c) {
    std::erase(colliders_, &c);
    // The fixtures go at once, not at the next step: deliver checks that they are alive, which is
    // how a hook that disables a collider ends the calls still to come.
    drop_fixtures(c);
    physics_.destroy_body(c.own_body_);
    c.own_body_ = {};
    c.body_ = {};
    c.owner_ = nullptr;
}

void Physics2DSystem::component_removed(Component& c) {
    if (auto* rb = dynamic_cast<Rigidbody2D*>(&c)) remove_body(*rb);
    else if (auto* col = dynamic_cast<Collider2D*>(&c)) remove_collider(*col);
}

// ---- the step --------------------------------------------------------------------

void Physics2DSystem::physics_step(World&, float dt) {
    // Three separate passes are needed. sync_body zeroes each natural mass, plan_collider adds
    // every collider's share, and build_collider divides by the total, so merging the last two
    // would scale early colliders by a partial sum.
    for (Rigidbody2D* rb : bodies_) sync_body(*rb, dt);
    for (Collider2D* c : colliders_) plan_collider(*c);
    for (Collider2D* c : colliders_) build_collider(*c);
    physics_.step(dt);
    // Comes before dispatch so that hooks see the transforms after the step and kinematic bodies
    // with their own velocities restored. The loops over the lists are finished by then, so hooks
    // may add or remove components.
    for (Rigidbody2D* rb : bodies_) write_back(*rb);
    dispatch();
}

void Physics2DSystem::create_body(Rigidbody2D& rb) {
    const Transform& t = rb.transform();
    BodyDef2D def;
    def.type = to_body_type(rb.body_type);
    def.position = position_of(t);
    def.angle = angle_of(t);
    def.linear_damping = rb.linear_drag;
    def.angular_damping = rb.angular_drag;
    def.gravity_scale = rb.gravity_scale;
    def.bullet = rb.bullet;
    def.fixed_rotation = rb.fixed_rotation;
    def.user_data = pack(rb.handle());
    rb.body_ = physics_.create_body(def);
    if (!rb.simulated) physics_.set_enabled(rb.body_, false);
    // Recording the settings and the pose just used keeps the next sync_body from treating a fresh
    // body as changed or moved.
    rb.applied_ = rb.settings();
    rb.synced_position_ = rb.body_position_ = def.position;
    rb.synced_angle_ = rb.body_angle_ = def.angle;
}

void Physics2DSystem::sync_body(Rigidbody2D& rb, float dt) {
    rb.natural_mass_ = 0.0f;
    if (!physics_.alive(rb.body_)) create_body(rb);  // an earlier definition was refused
    const BodyId2D id = rb.body_;
    if (!physics_.alive(id)) return;

    const Rigidbody2D::Settings now = rb.settings();
    if (!(now == rb.applied_)) {
        if (now.linear_drag != rb.applied_.linear_drag || now.angular_drag != rb.applied_.angular_drag) {
            // Box2D takes damping only at creation: a new body, keeping the motion.
            const Vec2 v = physics_.velocity(id);
            const float w = physics_.angular_velocity(id);
            // The fixtures die with the old body. As id is stale from here on, the code below
            // reads rb.body_ again, and plan_collider notices the new body and drops the old
            // fixture ids.
            physics_.destroy_body(id);
            create_body(rb);
            physics_.set_velocity(rb.body_, v);
            physics_.set_angular_velocity(rb.body_, w);
        } else {
            physics_.set_type(id, to_body_type(now.type));
            physics_.set_gravity_scale(id, now.gravity_scale);
            physics_.set_bullet(id, now.bullet);
            physics_.set_fixed_rotation(id, now.fixed_rotation);
            physics_.set_enabled(id, now.simulated);
        }
        rb.applied_ = now;
    }

    // Objects moved by code since the last step.
    const BodyId2D body = rb.body_;
    const Transform& t = rb.transform();
    const Vec2 p = position_of(t);
    const float a = angle_of(t);
    // Compared with the pose last read from the transform, not with the body's pose, so rounding
    // between the two does not pass for a move.
    const bool moved = p != rb.synced_position_ || a != rb.synced_angle_;
    if (!moved && !rb.move_pending_) return;
    // A pending move target takes precedence over the transform's position; the angle still comes
    // from the transform.
    const Vec2 target = rb.move_pending_ ? rb.move_target_ : p;
    rb.move_pending_ = false;
    rb.synced_position_ = p;
    rb.synced_angle_ = a;
    if (physics_.type(body) == BodyType2D::Kinematic && dt > 0.0f) {
        // Sweeps there within the step so that it pushes; its own velocity comes back after.
        if (!rb.restore_velocity_) {
            // Saved only if nothing is saved yet, so that the sweep velocity set below cannot
            // replace the body's own.
            rb.saved_velocity_ = physics_.velocity(body);
            rb.saved_angular_velocity_ = physics_.angular_velocity(body);
            rb.restore_velocity_ = true;
        }
        // The velocity that covers the distance in exactly one step: from x = 1 to x = 1.5 with dt
        // = 0.02 it is 25.
        physics_.set_velocity(body, (target - physics_.position(body)) / dt);
        if (moved) physics_.set_angular_velocity(body, delta_angle(physics_.angle(body), a) / dt);
    } else {
        // Other bodies jump straight to the target, keeping their velocity.
        physics_.set_position(body, target);
        if (moved) physics_.set_angle(body, a);
    }
}

// Settles which body carries the collider and which shapes it should have, leaving the result in
// body_, owner_ and wanted_ for build_collider. Fixtures are touched here only when the body has
// changed.
void Physics2DSystem::plan_collider(Collider2D& c) {
    Rigidbody2D* owner = c.attached_rigidbody();
    c.owner_ = owner;
    BodyId2D target;
    if (owner) {
        target = owner->body_;
        physics_.destroy_body(c.own_body_);
        c.own_body_ = {};
    } else {
        const Transform& t = c.transform();
        const Vec2 p = position_of(t);
        const float a = angle_of(t);
        if (!physics_.alive(c.own_body_)) {
            BodyDef2D def;
            def.type = BodyType2D::Static;
            def.position = p;
            def.angle = a;
            def.user_data = pack(c.handle());
            c.own_body_ = physics_.create_body(def);
            c.synced_position_ = p;
            c.synced_angle_ = a;
        } else if (p != c.synced_position_ || a != c.synced_angle_) {
            physics_.set_position(c.own_body_, p);
            physics_.set_angle(c.own_body_, a);
            c.synced_position_ = p;
            c.synced_angle_ = a;
        }
        target = c.own_body_;
    }
    // The target changes when a Rigidbody2D appears, goes away or is rebuilt. A fixture cannot
    // move between bodies, so the old ones are dropped and build_collider makes new ones.
    if (!(c.body_ == target)) {
        drop_fixtures(c);
        c.body_ = target;
    }

    c.wanted_.clear();
    // Without a body wanted_ stays empty, so build_collider creates nothing.
    if (!physics_.alive(target)) return;
    c.shapes(frame_of(c.object(), owner ? owner->object() : c.object()), c.wanted_);
    for (ColliderDef2D& def : c.wanted_) {
        def.friction = c.friction;
        def.restitution = c.bounciness;
        def.density = c.density;
        def.trigger = c.is_trigger;
        def.layer = c.object().layer();
        def.user_data = pack(c.handle());
        // A negative density adds nothing here, so it cannot cancel out the share of another
        // collider.
        if (owner) owner->natural_mass_ += std::max(c.density, 0.0f) * area(def);
    }
}

void Physics2DSystem::build_collider(Collider2D& c) {
    // Densities are scaled so that the body weighs its mass.
    Rigidbody2D* owner = c.owner_;
    // Cleared right after use, so that no pointer to the Rigidbody2D outlives the step in which it
    // was looked up.
    c.owner_ = nullptr;
    if (owner && owner->body_type == RigidbodyType2D::Dynamic && owner->natural_mass_ > 0.0f &&
        std::isfinite(owner->mass) && owner->mass > 0.0f) {
        // With mass 6 and two boxes of area 2 and 1, both of density 1, the natural mass is 3 and
        // the factor 2. The boxes then weigh 4 and 2, which makes 6.
        const float factor = owner->mass / owner->natural_mass_;
        for (ColliderDef2D& def : c.wanted_) def.density *= factor;
    }

    // Any difference in shape rebuilds all of this collider's fixtures. Adding a collider to a
    // dynamic body can thus rebuild its neighbours too, because the shared factor changes their
    // densities.
    bool rebuild = c.built_.size() != c.wanted_.size();
    for (size_t i = 0; !rebuild && i < c.wanted_.size(); ++i) rebuild = !same_shape(c.built_[i], c.wanted_[i]);
    if (rebuild) {
        drop_fixtures(c);
        // A refused shape still stores its default id, which keeps ids_ parallel to wanted_ and
        // built_. It is not tried again until a definition changes.
        for (const ColliderDef2D& def : c.wanted_) c.ids_.push_back(physics_.add_collider(c.body_, def));
        c.built_ = c.wanted_;
        return;
    }
    for (size_t i = 0; i < c.wanted_.size(); ++i) {
        const ColliderDef2D& was = c.built_[i];
        const ColliderDef2D& now = c.wanted_[i];
        const ColliderId2D id = c.ids_[i];
        // Material, trigger flag and layer are set on the living fixture, which keeps its serial,
        // so an ongoing contact is still matched with the previous step's pair.
        if (was.friction != now.friction) physics_.set_friction(id, now.friction);
        if (was.restitution != now.restitution) physics_.set_restitution(id, now.restitution);
        if (was.trigger != now.trigger) physics_.set_trigger(id, now.trigger);
        if (was.layer != now.layer) physics_.set_layer(id, now.layer);
    }
    c.built_ = c.wanted_;
}

void Physics2DSystem::drop_fixtures(Collider2D& c) {
    for (ColliderId2D id : c.ids_) physics_.destroy_collider(id);
    c.ids_.clear();
    // Emptying built_ along with the ids makes the next build_collider see a size mismatch and
    // create whatever is wanted.
    c.built_.clear();
}

void Physics2DSystem::write_back(Rigidbody2D& rb) {
    const BodyId2D id = rb.body_;
    if (!physics_.alive(id)) return;
    if (rb.restore_velocity_) {
        physics_.set_velocity(id, rb.saved_velocity_);
        physics_.set_angular_velocity(id, rb.saved_angular_velocity_);
        rb.restore_velocity_ = false;
    }
    if (physics_.type(id) == BodyType2D::Static) return;
    const Vec2 p = physics_.position(id);
    const float a = physics_.angle(id);
    if (p == rb.body_position_ && a == rb.body_angle_) return;  // resting: leave the transform be
    rb.body_position_ = p;
    rb.body_angle_ = a;
    Transform& t = rb.transform();
    // The z position is kept because the simulation knows only x and y. The rotation is replaced
    // by a pure turn about z, so a tilt about x or y does not survive a write.
    t.set_position_and_rotation(Vec3(p.x, p.y, t.position().z), angle_axis(a, Vec3(0.0f, 0.0f, 1.0f)));
    // Read back from the transform because the values may differ from those written: an angle of
    // 190 reads as -170. Storing 190 would look like a move by code at the next step.
    rb.synced_position_ = position_of(t);
    rb.synced_angle_ = angle_of(t);
}

// ---- notifications ---------------------------------------------------------------

Collider2D* Physics2DSystem::collider_of(ColliderId2D id) const {
    const uint64_t data = physics_.user_data(id);
    // A fixture that has died since the step reports 0, which becomes null here and makes dispatch
    // skip the pair.
    return data ? dynamic_cast<Collider2D*>(world_.component_at(unpack(data))) : nullptr;
}

// Calls `call` for each enabled component on self's object, for as long as both colliders
// keep their fixtures: disabling or removing either (or its object) ends the delivery.
template <class Call>
void Physics2DSystem::deliver(Collider2D& self, ColliderId2D self_id, ColliderId2D other_id, Call&& call) {
    for (size_t i = 0;; ++i) {
        if (!physics_.alive(self_id) || !physics_.alive(other_id)) return;
        // Fetched anew on each pass and walked by index, since a hook may add or remove components
        // and invalidate a reference or iterator kept across the call.
        const std::vector<Component*>& components = self.object().components();
        if (i >= components.size()) return;
        Component* c = components[i];
        if (c->is_active_and_enabled()) call(*c);
    }
}

void Physics2DSystem::dispatch() {
    // The span stays valid: destroying fixtures never touches the step's notifications.
    for (const ContactEvent2D& e : physics_.events()) {
        Collider2D* a = collider_of(e.collider_a);
        Collider2D* b = collider_of(e.collider_b);
        if (!a || !b) continue;
        const size_t phase = static_cast<size_t>(e.phase);
        if (e.trigger) {
            auto to = [&](Collider2D& self, ColliderId2D self_id, Collider2D& other, ColliderId2D other_id) {
                deliver(self, self_id, other_id, [&](Component& c) {
                    // The entry is null for component types that do not implement this hook, and
                    // those are passed over.
                    if (auto fn = c.type().on_trigger_2d[phase])
                        world_.call_hook(&c, kTriggerHooks[phase], [&] { fn(&c, other); });
                });
            };
            to(*a, e.collider_a, *b, e.collider_b);
            // Runs after all of a's hooks. Should one of them have removed either collider,
            // deliver returns before it reads anything from b.
            to(*b, e.collider_b, *a, e.collider_a);
            continue;
        }
        Contact2D k;
        k.point_count = e.point_count;
        k.points[0] = e.points[0];
        k.points[1] = e.points[1];
        k.point = e.points[0];
        // a's view as reported; b's turned round. Filled per call: only live colliders are read.
        auto to = [&](Collider2D& self, ColliderId2D self_id, Collider2D& other, ColliderId2D other_id, float sign) {
            deliver(self, self_id, other_id, [&](Component& c) {
                auto fn = c.type().on_contact_2d[phase];
                if (!fn) return;
                k.collider = &self;
                k.other_collider = &other;
                k.other = &other.object();
                // The event's normal points from a to b, so (1, 0) reaches a's components
                // unchanged and b's as (-1, 0). Each side thus sees it pointing away from itself.
                k.normal = e.normal * sign;
                k.relative_velocity = e.relative_velocity * sign;
                world_.call_hook(&c, kContactHooks[phase], [&] { fn(&c, k); });
            });
        };
        to(*a, e.collider_a, *b, e.collider_b, 1.0f);
        to(*b, e.collider_b, *a, e.collider_a, -1.0f);
    }
}

}  // namespace engine
