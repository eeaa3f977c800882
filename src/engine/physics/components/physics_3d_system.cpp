/*
 * Runs the 3D physics step for a world and translates between components and the physics world's
 * ids. Components register as they are enabled; bodies are created at once, colliders during the
 * next step. A step pushes component changes in, advances the simulation, writes moved poses back
 * and then calls the contact and trigger hooks. Component handles packed into user data lead from
 * events and query results back to components. Both directions depend on remembered poses and
 * settings, compared exactly, to tell a change made by code from one made by the simulation.
 */
#include "engine/physics/components/physics_3d_system.h"

#include <algorithm>
#include <ctime>
#include <type_traits>

#include "engine/log.h"
#include "engine/math.h"

namespace engine {
namespace {

// Both tables are indexed by the event's phase, so their order must follow that enum.
constexpr const char* kContactHooks[3] = {"on_contact_enter", "on_contact_stay", "on_contact_exit"};
constexpr const char* kTriggerHooks[3] = {"on_trigger_enter", "on_trigger_stay", "on_trigger_exit"};

// Counts only time this thread spends running, not waiting. 2 s and 500000 ns give 2000.5 ms.
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The inverse of user_data_of(): index in the high half, generation in the low. 0x0000000300000007
// is index 3, generation 7.
Handle unpack(uint64_t d) { return {uint32_t(d >> 32), uint32_t(d & 0xffffffffu)}; }

bool same(const AxisFlags& a, const AxisFlags& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// A setting left out of this comparison would not reach an existing body until one of the others
// changed.
bool same(const BodySettings& a, const BodySettings& b) {
    return a.mass == b.mass && a.drag == b.drag && a.angular_drag == b.angular_drag && a.use_gravity == b.use_gravity &&
           a.kinematic == b.kinematic && a.continuous == b.continuous && same(a.freeze_position, b.freeze_position) &&
           same(a.freeze_rotation, b.freeze_rotation);
}

bool same_shape(const BoxShape& a, const BoxShape& b) { return a.size == b.size && a.center == b.center; }
bool same_shape(const SphereShape& a, const SphereShape& b) { return a.radius == b.radius && a.center == b.center; }
bool same_shape(const CapsuleShape& a, const CapsuleShape& b) {
    return a.radius == b.radius && a.height == b.height && a.direction == b.direction && a.center == b.center;
}
// Compares the mesh by address only; edits inside the same mesh reach the collider through
// refresh().
bool same_shape(const MeshShape& a, const MeshShape& b) {
    return a.mesh == b.mesh && a.convex == b.convex && a.scale == b.scale;
}
// Heights edited in place go through update_heights; new storage means a new grid.
bool same_shape(const TerrainShape& a, const TerrainShape& b) {
    return a.resolution == b.resolution && a.size == b.size && a.heights.data() == b.heights.data() &&
           a.heights.size() == b.heights.size();
}

// Everything that needs a new collider when it changes; the layer is set in place.
bool same_build(const ColliderDesc& a, const ColliderDesc& b) {
    // Must come first: std::get below throws if b holds another kind of shape.
    if (a.shape.index() != b.shape.index()) return false;
    const bool shapes = std::visit(
        [&](const auto& x) {
            using S = std::decay_t<decltype(x)>;
            return same_shape(x, std::get<S>(b.shape));
        },
        a.shape);
    // A moved local pose also counts as a new build, so a child collider shifted relative to its
    // body is made again. A differing layer is left to sync_collider().
    return shapes && a.local_position == b.local_position && a.local_rotation == b.local_rotation &&
           a.trigger == b.trigger && a.friction == b.friction && a.restitution == b.restitution &&
           a.user_data == b.user_data;
}

}  // namespace

Physics3DSystem::Physics3DSystem(World& world) : world_(world) {
    ray_hits_.reserve(64);
    overlaps_.reserve(64);
    std::vector<Rigidbody*> bodies;
    // A collider enabled while the world had no system skipped registration in on_enable(), so
    // those already enabled are taken on here.
    world.find_components(bodies);
    for (Rigidbody* rb : bodies)
        if (rb->is_active_and_enabled()) add_body(*rb);
    std::vector<Collider*> colliders;
    world.find_components(colliders);
    for (Collider* c : colliders)
        if (c->is_active_and_enabled()) add_collider(*c);
}

uint64_t Physics3DSystem::user_data_of(const Component& c) {
    return (uint64_t(c.handle().index) << 32) | c.handle().generation;
}

Collider* Physics3DSystem::collider_of(uint64_t data) const {
    // Zero stands for no component. The cast also gives null when the handle leads to a component
    // of another kind.
    return data ? dynamic_cast<Collider*>(world_.component_at(unpack(data))) : nullptr;
}

Rigidbody* Physics3DSystem::rigidbody_of(BodyId body) const {
    if (!physics_.contains(body)) return nullptr;
    const uint64_t data = physics_.user_data(body);
    return data ? dynamic_cast<Rigidbody*>(world_.component_at(unpack(data))) : nullptr;
}

// ---- membership ------------------------------------------------------------------

void Physics3DSystem::add_body(Rigidbody& rb) {
    // A new number voids the cached answers of attached_rigidbody(), so colliders below this
    // object can find the new body at the next sync.
    ++body_version_;
    // A second Rigidbody on one object would fight the first over the transform.
    if (rb.object().get_component<Rigidbody>() != &rb) {
        log_once("rigidbody.second", LogLevel::Warning,
                 "'" + rb.name() + "' has a Rigidbody already: the second one does nothing");
        return;
    }
    // A repeated call neither lists the body twice nor creates a second one.
    if (std::find(bodies_.begin(), bodies_.end(), &rb) == bodies_.end()) bodies_.push_back(&rb);
    if (!physics_.contains(rb.body_)) create_body(rb);  // at once, so velocity and forces work before the step
}

void Physics3DSystem::remove_body(Rigidbody& rb) {
    // Without this, colliders would keep returning the departed body from their cache.
    ++body_version_;
    std::erase(bodies_, &rb);
    physics_.remove_body(rb.body_);  // its colliders go too; they are made again at the next step
    rb.body_ = {};
}

void Physics3DSystem::add_collider(Collider& c) {
    // Only listed here. The shape is built by sync_collider() at the next step, so fields set
    // right after enabling still count.
    if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
}

void Physics3DSystem::remove_collider(Collider& c) {
    std::erase(colliders_, &c);
    drop(c);
}

void Physics3DSystem::component_removed(Component& c) {
    if (auto* rb = dynamic_cast<Rigidbody*>(&c)) remove_body(*rb);
    else if (auto* col = dynamic_cast<Collider*>(&c)) remove_collider(*col);
}

// ---- the step --------------------------------------------------------------------

void Physics3DSystem::physics_step(World&, float dt) {
    // Leaves before the clock is read, so steps cost nothing extra while measuring is off.
    if (!measuring_) return step(dt);
    const double start = thread_cpu_ms();
    step(dt);
    step_times_.cpu_ms += thread_cpu_ms() - start;
    ++step_times_.steps;
}

void Physics3DSystem::step(float dt) {
    // The order matters. Bodies go first because colliders attach to their ids. Poses are written
    // back before the hooks run, so hooks see where objects ended up. Hooks come last because they
    // may enable or remove components, which changes the two lists these loops walk.
    for (Rigidbody* rb : bodies_) sync_body(*rb);
    for (Collider* c : colliders_) sync_collider(*c);
    physics_.step(dt);
    for (Rigidbody* rb : bodies_) write_back(*rb);
    dispatch();
}

void Physics3DSystem::create_body(Rigidbody& rb) {
    const Transform& t = rb.transform();
    BodyDesc desc;
    desc.settings = rb.settings();
    desc.position = t.position();
    desc.rotation = t.rotation();
    desc.user_data = user_data_of(rb);
    rb.body_ = physics_.create_body(desc);
    // Remembering settings and pose as already in step keeps the next sync_body() from pushing
    // them again and write_back() from writing an unmoved pose.
    rb.applied_ = desc.settings;
    rb.synced_position_ = rb.body_position_ = desc.position;
    rb.synced_rotation_ = rb.body_rotation_ = desc.rotation;
}

void Physics3DSystem::sync_body(Rigidbody& rb) {
    if (!physics_.contains(rb.body_)) create_body(rb);  // an earlier pose was refused
    const BodyId id = rb.body_;
    // Still refused: the body stays listed and is tried again at the next step.
    if (!physics_.contains(id)) return;
    const BodySettings now = rb.settings();
    if (!same(now, rb.applied_)) {
        physics_.set_body_settings(id, now);
        rb.applied_ = now;
    }
    // Objects moved by code since the last step.
    const Transform& t = rb.transform();
    const Vec3 p = t.position();
    const Quat r = t.rotation();
    // write_back() updates the synced pose too, so motion from the simulation isn't mistaken here
    // for a move by code.
    if (p == rb.synced_position_ && r == rb.synced_rotation_) return;
    if (now.kinematic)
        physics_.move_pose(id, p, r);
    else
        physics_.set_pose(id, p, r);
    // The body's side is updated as well, so write_back() leaves the transform alone unless the
    // step moves the body from here.
    rb.synced_position_ = rb.body_position_ = p;
    rb.synced_rotation_ = rb.body_rotation_ = r;
}

// The collider's shape and its pose in the body's object space (or, when static, in its
// own object's). Built from local transforms only, so a moving body's colliders come out
// the same every step and are not rebuilt.
bool Physics3DSystem::plan(const Collider& c, const Rigidbody* owner, ColliderDesc& out) const {
    const SceneObject& self = c.object();
    const SceneObject& base = owner ? owner->object() : self;
    Vec3 center(0.0f);
    // Shapes take the scale without its sign, while the centre below keeps it: at scale (-2, 1, 1)
    // a box is 2 times as wide and a centre of (1, 0, 0) lands at (-2, 0, 0). On false, out is not
    // fully filled and must not be used.
    if (!c.shape(glm::abs(self.transform().lossy_scale()), out.shape, center)) return false;
    const Vec3 base_scale = base.transform().lossy_scale();
    if (&self == &base) {
        out.local_position = base_scale * center;
        out.local_rotation = identity_rotation();
    } else {
        Mat4 m(1.0f);
        Quat turn = identity_rotation();
        // Climbs from the collider to just below the body's object, putting each parent's
        // transform on the left. The body's own position and rotation stay out, since the physics
        // body carries them.
        for (const SceneObject* o = &self; o && o != &base; o = o->transform().parent()) {
            const Transform& t = o->transform();
            m = trs(t.local_position(), t.local_rotation(), t.local_scale()) * m;
            turn = t.local_rotation() * turn;
        }
        // Only the body object's scale is still missing. With a body scale of 2 and a child at (1,
        // 0, 0) scaled by 3, a centre of (1, 0, 0) becomes 1 + 3 = 4, then 8.
        out.local_position = base_scale * Vec3(m * Vec4(center, 1.0f));
        out.local_rotation = turn;
    }
    out.trigger = c.is_trigger;
    out.layer = self.layer();
    out.friction = c.friction;
    out.restitution = c.bounciness;
    out.user_data = user_data_of(c);
    return true;
}

void Physics3DSystem::sync_collider(Collider& c) {
    if (!c.built_by_system()) return;
    Rigidbody* owner = c.attached_rigidbody();
    const BodyId target = owner ? owner->body_ : BodyId{};
    ColliderDesc want;
    // A collider whose owner has no physics body is dropped, not made static, and is looked at
    // again at each step.
    if ((owner && !physics_.contains(target)) || !plan(c, owner, want)) return drop(c);

    const Transform& t = c.transform();
    // Rebuilds when nothing was tried yet, the body is another one, the collider vanished with its
    // old body, or the description changed. The test of c.id_ keeps a refused build, which has no
    // id, from counting as vanished and being retried at each step.
    const bool rebuild = !c.attempted_ || !(c.body_ == target) || (c.id_ && !physics_.contains(c.id_)) ||
                         !same_build(want, c.built_);
    if (rebuild) {
        physics_.remove_collider(c.id_);
        // A refused build (a zero size, say) is not tried again until something changes.
        if (owner) {
            c.id_ = physics_.add_collider(target, want);
        } else {
            // The same pose is remembered and used for the build, so the next step sees no move
            // unless the object really moved.
            c.synced_position_ = t.position();
            c.synced_rotation_ = t.rotation();
            c.id_ = physics_.create_static_collider(want, c.synced_position_, c.synced_rotation_);
        }
        c.body_ = target;
        c.built_ = want;
        c.attempted_ = true;
        // Runs before refresh() below, so that a terrain starts from the version it was just built
        // with.
        if (c.id_) c.built();
    } else if (c.id_) {
        // The rest of the description matched, so the layer is the one field of built_ to bring up
        // to date.
        if (want.layer != c.built_.layer) {
            physics_.set_layer(c.id_, want.layer);
            c.built_.layer = want.layer;
        }
        // An attached collider is carried by its body; only a static one has to follow its object
        // here.
        if (!owner) {
            const Vec3 p = t.position();
            const Quat r = t.rotation();
            if (p != c.synced_position_ || r != c.synced_rotation_) {
                physics_.set_static_pose(c.id_, p, r);
                c.synced_position_ = p;
                c.synced_rotation_ = r;
            }
        }
    }
    if (c.id_) c.refresh(physics_, c.id_);
}

// Forgets the build attempt as well, so the next successful plan() builds again even if the
// description is unchanged.
void Physics3DSystem::drop(Collider& c) {
    physics_.remove_collider(c.id_);
    c.id_ = {};
    c.body_ = {};
    c.attempted_ = false;
}

void Physics3DSystem::write_back(Rigidbody& rb) {
    const BodyId id = rb.body_;
    Vec3 p;
    Quat r;
    if (!physics_.pose(id, p, r)) return;
    // Compared with the body's last known pose, not the transform's, because the two may differ by
    // rounding.
    if (p == rb.body_position_ && r == rb.body_rotation_) return;  // resting: leave the transform be
    rb.body_position_ = p;
    rb.body_rotation_ = r;
    Transform& t = rb.transform();
    t.set_position_and_rotation(p, r);
    // Read back instead of copied from p and r: sync_body() compares exactly, so rounding on the
    // way through the transform would look like a move by code and push the pose again.
    rb.synced_position_ = t.position();
    rb.synced_rotation_ = t.rotation();
}

// ---- notifications ---------------------------------------------------------------

// Calls `call` for each enabled component on self's object and, when it is another, on
// the object of the body it is on, for as long as both colliders are still there:
// switching off or removing either (or its object) ends the delivery.
template <class Call>
void Physics3DSystem::deliver(Collider& self, ColliderId self_id, BodyId self_body, ColliderId other_id, Call&& call) {
    SceneObject* targets[2] = {&self.object(), nullptr};
    // The second target is left out when the body sits on the collider's own object; otherwise its
    // components would be called twice.
    if (Rigidbody* rb = rigidbody_of(self_body); rb && &rb->object() != targets[0]) targets[1] = &rb->object();
    // Taken before any hook runs. Hooks on the first object may destroy the second, and the handle
    // shows that without touching the old pointer.
    const Handle second = targets[1] ? targets[1]->handle() : Handle{};
    for (int n = 0; n < 2; ++n) {
        if (n == 1 && (!targets[1] || world_.object_at(second) != targets[1])) return;
        for (size_t i = 0;; ++i) {
            // Checked before each component, ahead of any use of the target: once a hook has
            // removed a collider, its object may be gone too.
            if (!physics_.contains(self_id) || !physics_.contains(other_id)) return;
            // Looked up by index in each round because a hook may add or remove components, which
            // would invalidate iterators.
            const std::vector<Component*>& components = targets[n]->components();
            if (i >= components.size()) break;
            Component* c = components[i];
            if (c->is_active_and_enabled()) call(*c);
        }
    }
}

void Physics3DSystem::dispatch() {
    // The spans stay valid: removing colliders only queues exits for the next step.
    for (const TriggerEvent& e : physics_.trigger_events()) {
        if (e.removed) continue;
        Collider* a = collider_of(e.a.user_data);
        Collider* b = collider_of(e.b.user_data);
        // Earlier hooks in this same pass may have removed either component.
        if (!a || !b) continue;
        const size_t phase = static_cast<size_t>(e.phase);
        auto to = [&](Collider& self, const ColliderRef& self_ref, Collider& other, const ColliderRef& other_ref) {
            deliver(self, self_ref.collider, self_ref.body, other_ref.collider, [&](Component& c) {
                // A component type without this hook has an empty entry and is passed over.
                if (auto fn = c.type().on_trigger[phase]) world_.call_hook(&c, kTriggerHooks[phase], [&] { fn(&c, other); });
            });
        };
        // a's side is told first. If its hooks remove either collider, deliver() finds it gone and
        // b's side hears nothing.
        to(*a, e.a, *b, e.b);
        to(*b, e.b, *a, e.a);
    }
    for (const ContactEvent& e : physics_.contact_events()) {
        if (e.removed) continue;
        Collider* a = collider_of(e.a.user_data);
        Collider* b = collider_of(e.b.user_data);
        if (!a || !b) continue;
        const size_t phase = static_cast<size_t>(e.phase);
        Contact k;
        // Contact has room for four points, so an event with six passes on the first four.
        k.point_count = static_cast<int>(std::min<size_t>(e.points.size(), k.points.size()));
        for (size_t i = 0; i < static_cast<size_t>(k.point_count); ++i) k.points[i] = e.points[i].point;
        // Stays zero when the event carries no points.
        k.point = k.points[0];
        // a's view as reported (the normal runs from b to a); b's turned round.
        auto to = [&](Collider& self, const ColliderRef& self_ref, Collider& other, const ColliderRef& other_ref,
                      float sign) {
            deliver(self, self_ref.collider, self_ref.body, other_ref.collider, [&](Component& c) {
                auto fn = c.type().on_contact[phase];
                if (!fn) return;
                // One Contact serves both sides, so the fields that depend on the side are filled
                // in again before each hook. The other body is looked up each time because an
                // earlier hook may have removed it.
                k.collider = &self;
                k.other_collider = &other;
                k.other = &other.object();
                k.rigidbody = rigidbody_of(other_ref.body);
                // With a resting on b and a normal of (0, 1, 0), a gets it as it is and b gets (0,
                // -1, 0): for each side it points from the other collider towards its own.
                k.normal = e.normal * sign;
                k.relative_velocity = e.relative_velocity * sign;
                world_.call_hook(&c, kContactHooks[phase], [&] { fn(&c, k); });
            });
        };
        to(*a, e.a, *b, e.b, 1.0f);
        to(*b, e.b, *a, e.a, -1.0f);
    }
}

// ---- queries ---------------------------------------------------------------------

std::optional<PhysicsHit> Physics3DSystem::to_hit(const std::optional<RaycastHit>& hit) const {
    if (!hit) return std::nullopt;
    Collider* c = collider_of(hit->collider.user_data);
    // A hit whose collider has no component behind it counts as no hit; the single-result queries
    // don't go on to look for another.
    if (!c) return std::nullopt;
    return PhysicsHit{hit->point, hit->normal, hit->distance, c, &c->object(), rigidbody_of(hit->collider.body)};
}

std::optional<PhysicsHit> Physics3DSystem::raycast(Vec3 origin, Vec3 direction, float max_distance, uint32_t mask,
                                                   QueryTriggers triggers) const {
    return to_hit(physics_.raycast(origin, direction, max_distance, mask, triggers));
}

void Physics3DSystem::raycast_all(Vec3 origin, Vec3 direction, float max_distance, uint32_t mask,
                                  QueryTriggers triggers, std::vector<PhysicsHit>& out) const {
    out.clear();
    // ray_hits_ is scratch storage kept between calls to save allocations. Since this const method
    // writes to it, calls on one system must not overlap.
    physics_.raycast_all(origin, direction, max_distance, mask, triggers, ray_hits_);
    // Keeps the physics world's order and leaves out hits without a component.
    for (const RaycastHit& h : ray_hits_)
        if (auto hit = to_hit(h)) out.push_back(*hit);
}

std::optional<PhysicsHit> Physics3DSystem::linecast(Vec3 from, Vec3 to, uint32_t mask, QueryTriggers triggers) const {
    return to_hit(physics_.linecast(from, to, mask, triggers));
}

std::optional<PhysicsHit> Physics3DSystem::sphere_cast(Vec3 origin, float radius, Vec3 direction, float max_distance,
                                                       uint32_t mask, QueryTriggers triggers) const {
    return to_hit(physics_.sphere_cast(origin, radius, direction, max_distance, mask, triggers));
}

void Physics3DSystem::overlap_sphere(Vec3 center, float radius, uint32_t mask, std::vector<Collider*>& out,
                                     QueryTriggers triggers) const {
    out.clear();
    // overlaps_ is shared scratch storage like ray_hits_, under the same rule. The ids found are
    // turned into components through their user data, and those without one are left out.
    physics_.overlap_sphere(center, radius, mask, triggers, overlaps_);
    for (ColliderId id : overlaps_)
        if (Collider* c = collider_of(physics_.collider_ref(id).user_data)) out.push_back(c);
}

}  // namespace engine
