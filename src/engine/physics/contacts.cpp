// Contact and trigger notifications: the touching manifolds of each step, matched
// against the pairs of the step before.
#include <algorithm>

#include "engine/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world_impl.h"

namespace engine {
namespace {

// Manifolds keep points up to Bullet's breaking distance; swept (predictive) contacts
// may lie further out and are not a touch yet.
constexpr btScalar kTouchDistance = 0.02f;
// A step this long (units) is fast enough to pass through a wall unswept.
constexpr btScalar kFastStep = 0.5f;

// Gives the same key for either order of the two indices: (7, 3) and (3, 7) both become
// 0x0000000300000007. Sorting by key therefore orders pairs by lower index first, then by higher.
uint64_t pair_key(uint32_t a, uint32_t b) {
    const uint32_t low = std::min(a, b), high = std::max(a, b);
    return (static_cast<uint64_t>(low) << 32) | high;
}

// Null when every point is further apart than kTouchDistance, so a manifold holding only a point
// at 0.05 does not count as a touch.
const btManifoldPoint* first_touching(const btPersistentManifold& m) {
    for (int k = 0; k < m.getNumContacts(); ++k)
        if (m.getContactPoint(k).getDistance() <= kTouchDistance) return &m.getContactPoint(k);
    return nullptr;
}

template <class Event>
Event event_of(const TrackedPair& pair, ContactPhase phase, bool removed) {
    Event e;
    e.phase = phase;
    e.removed = removed;
    e.a = pair.a;
    e.b = pair.b;
    return e;
}

// The exit carries no contact points or impulse, only the two colliders. The caller chooses the
// lists, so exits can go out at once or wait for the next step.
void push_exit(const TrackedPair& pair, bool removed, std::vector<ContactEvent>& contacts,
               std::vector<TriggerEvent>& triggers) {
    if (pair.trigger)
        triggers.push_back(event_of<TriggerEvent>(pair, ContactPhase::Exit, removed));
    else
        contacts.push_back(event_of<ContactEvent>(pair, ContactPhase::Exit, removed));
}

}  // namespace

// An object with its own user index names its collider directly. Otherwise the second index names
// a body, and the child index picks among its solids: with solids {4, 9}, child 1 gives 9, and a
// child out of range, such as -1, gives 4. A dead body or one without solids gives kNoSlot.
uint32_t PhysicsWorld3D::Impl::collider_of(const btCollisionObject* o, int child_index) const {
    if (o->getUserIndex() >= 0) return static_cast<uint32_t>(o->getUserIndex());
    const int body = o->getUserIndex2();
    if (body < 0 || !bodies.alive(static_cast<uint32_t>(body))) return kNoSlot;
    const std::vector<uint32_t>& solids = bodies[static_cast<uint32_t>(body)].solids;
    if (solids.empty()) return kNoSlot;
    if (child_index >= 0 && static_cast<size_t>(child_index) < solids.size()) return solids[static_cast<size_t>(child_index)];
    return solids[0];
}

void PhysicsWorld3D::Impl::before_step(float dt) {
    for (uint32_t i = 0; i < bodies.size(); ++i) {
        if (!bodies.alive(i)) continue;
        BodyRecord& b = bodies[i];
        btRigidBody& rb = *b.rb;
        if (b.settings.kinematic) {
            settle_kinematic(rb, b.moved);
            // Cleared once used, so the flag covers only moves made since the previous step.
            b.moved = false;
        }
        // Taken before drag and before the solver changes it, and also for kinematic and sleeping
        // bodies, because collect_events reads it for the relative velocity of a contact.
        b.pre_step_velocity = rb.getLinearVelocity();
        if (b.settings.kinematic || !rb.isActive()) continue;
        // Compares squared distances to avoid a root. With dt = 0.02 the limit is 25 units a
        // second: at 30, 900 * 0.0004 = 0.36 exceeds 0.25. The flag keeps the warning from
        // repeating every step.
        if (b.settings.continuous && rb.getCcdMotionThreshold() <= 0.0f && !warned_unswept &&
            b.pre_step_velocity.length2() * dt * dt > kFastStep * kFastStep) {
            warned_unswept = true;
            log_warning("physics: a fast continuous body has no solid convex collider to sweep: it may pass through walls");
        }
        // Game-style drag, v *= 1 / (1 + drag * dt); Bullet's own damping is a power law.
        if (b.settings.drag > 0.0f) rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + b.settings.drag * dt));
        // Dividing cannot reverse the spin however large the drag is: a drag of 5 with dt = 0.02
        // divides by 1.1.
        if (b.settings.angular_drag > 0.0f)
            rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + b.settings.angular_drag * dt));
    }
    for (uint32_t i : code_moved_statics) {
        ColliderRecord& c = colliders[i];
        settle_kinematic(*c.object, c.moved);
        c.moved = false;
    }
}

// Merges two lists sorted by key, this step's touches and the pairs tracked from the step before.
// With tracked pairs {A, B} and touches {B, C}, A gets an Exit, B a Stay and C an Enter.
void PhysicsWorld3D::Impl::collect_events() {
    touches.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        const btManifoldPoint* p = first_touching(m);
        if (!p) continue;
        const uint32_t c0 = collider_of(m.getBody0(), p->m_index0);
        const uint32_t c1 = collider_of(m.getBody1(), p->m_index1);
        if (c0 == kNoSlot || c1 == kNoSlot || c0 == c1) continue;
        // The last field records that Bullet's first body holds the higher index, the reverse of
        // the order in the key.
        touches.push_back({pair_key(c0, c1), i, c0 > c1});
    }
    std::sort(touches.begin(), touches.end(),
              [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.manifold < y.manifold; });
    // Every touch adds at most four points: no reallocation while spans are handed out.
    // Room doubles, as push_back would, so a growing scene settles on a size.
    const size_t points_needed = contact_points.size() + 4 * touches.size();
    // With 10 points held, 3 touches and a capacity of 16, 22 are needed and room for 32 is
    // reserved.
    if (points_needed > contact_points.capacity())
        contact_points.reserve(std::max(points_needed, 2 * contact_points.capacity()));

    // A collider without a body counts as standing still.
    auto velocity_before = [&](BodyId id) {
        const BodyRecord* b = body(id);
        return b ? b->pre_step_velocity : btVector3(0, 0, 0);
    };
    auto emit = [&](const TrackedPair& pair, ContactPhase phase, const Touch* first, const Touch* last) {
        if (pair.trigger) {
            trigger_events.push_back(event_of<TriggerEvent>(pair, phase, false));
            return;
        }
        ContactEvent e = event_of<ContactEvent>(pair, phase, false);
        const size_t start = contact_points.size();
        for (const Touch* t = first; t != last; ++t) {
            const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(t->manifold);
            for (int k = 0; k < m.getNumContacts(); ++k) {
                const btManifoldPoint& p = m.getContactPoint(k);
                if (p.getDistance() > kTouchDistance) continue;
                // Bullet's normal points towards its first body; flipping it for swapped touches
                // makes it point from pair.b towards pair.a in every event.
                const btVector3 normal = t->swapped ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
                contact_points.push_back({from_bt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                                          from_bt(normal), p.getDistance()});
                e.impulse += p.getAppliedImpulse();
            }
        }
        // The span looks into contact_points, so it holds only until that vector is cleared or
        // reallocated.
        e.points = std::span<const ContactPoint>(contact_points.data() + start, contact_points.size() - start);
        if (!e.points.empty()) e.normal = e.points.front().normal;
        e.relative_velocity = from_bt(velocity_before(pair.a.body) - velocity_before(pair.b.body));
        contact_events.push_back(e);
    };
    auto emit_exit = [&](const TrackedPair& pair) { push_exit(pair, false, contact_events, trigger_events); };

    next_tracked.clear();
    size_t t = 0;
    for (size_t i = 0; i < touches.size();) {
        const uint64_t key = touches[i].key;
        // Several manifolds may share one pair of colliders; the run of equal keys becomes a
        // single event.
        size_t end = i + 1;
        while (end < touches.size() && touches[end].key == key) ++end;
        while (t < tracked.size() && tracked[t].key < key) emit_exit(tracked[t++]);
        const bool stays = t < tracked.size() && tracked[t].key == key;
        TrackedPair pair;
        if (stays) {
            // A staying pair keeps the references and trigger flag settled at its Enter, so its
            // later events go to the same list.
            pair = tracked[t++];
        } else {
            pair.key = key;
            pair.a = collider_ref(static_cast<uint32_t>(key >> 32));
            pair.b = collider_ref(static_cast<uint32_t>(key & 0xffffffffu));
            pair.trigger = pair.a.trigger || pair.b.trigger;
        }
        emit(pair, stays ? ContactPhase::Stay : ContactPhase::Enter, touches.data() + i, touches.data() + end);
        // Pairs are added in ascending key order, which the merge of the next step relies on.
        next_tracked.push_back(pair);
        i = end;
    }
    while (t < tracked.size()) emit_exit(tracked[t++]);
    tracked.swap(next_tracked);
}

// A removed collider's pairs end now: their exits go out with the next step.
void PhysicsWorld3D::Impl::drop_tracked_pairs(uint32_t collider) {
    // Erasing the pair keeps collect_events from reporting a second exit, and erase_if leaves the
    // rest in sorted order.
    std::erase_if(tracked, [&](const TrackedPair& pair) {
        if (pair.a.collider.index != collider && pair.b.collider.index != collider) return false;
        push_exit(pair, true, pending_contact_exits, pending_trigger_exits);
        return true;
    });
}

}  // namespace engine
