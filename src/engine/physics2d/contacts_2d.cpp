// Stepping and notifications. Box2D reports only when contacts begin and end, so each step
// the touching pairs are read off its contact list, sorted by creation order and merged
// with the previous step's pairs: new ones enter, kept ones stay, missing ones exit.
#include <algorithm>
#include <cmath>

#include "engine/physics2d/physics_world_2d_impl.h"

namespace engine {
namespace {

bool same_pair(const Impact2D& i, uint64_t a, uint64_t b) { return i.serial_a == a && i.serial_b == b; }

// Where and how fast a solid pair meets, as seen by its fixtures in Box2D's order.
Impact2D measure(const b2Contact& contact) {
    Impact2D m;
    b2WorldManifold manifold;
    contact.GetWorldManifold(&manifold);
    m.point_count = std::clamp(contact.GetManifold()->pointCount, 0, 2);
    for (int i = 0; i < m.point_count; ++i) m.points[static_cast<size_t>(i)] = from_b2(manifold.points[i]);
    m.normal = from_b2(manifold.normal);
    const b2Body* body_a = contact.GetFixtureA()->GetBody();
    const b2Body* body_b = contact.GetFixtureB()->GetBody();
    m.relative_velocity = from_b2(body_b->GetLinearVelocity() - body_a->GetLinearVelocity());
    return m;
}

// Turns a measurement round so that it reads from the other collider.
void flip(Impact2D& m) {
    m.normal = -m.normal;
    m.relative_velocity = -m.relative_velocity;
}

}  // namespace

void PhysicsWorld2D::Impl::PreSolve(b2Contact* contact, const b2Manifold*) {
    Impact2D m = measure(*contact);
    uint32_t a = slot_of(contact->GetFixtureA()), b = slot_of(contact->GetFixtureB());
    if (colliders[a].serial > colliders[b].serial) {
        std::swap(a, b);
        flip(m);
    }
    m.serial_a = colliders[a].serial;
    m.serial_b = colliders[b].serial;
    m.sequence = static_cast<uint32_t>(impacts.size());
    impacts.push_back(m);
}

void PhysicsWorld2D::Impl::collect_pairs() {
    pairs.clear();
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        uint32_t a = slot_of(c->GetFixtureA()), b = slot_of(c->GetFixtureB());
        const bool flipped = colliders[a].serial > colliders[b].serial;
        if (flipped) std::swap(a, b);
        const bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        pairs.push_back({colliders[a].serial, colliders[b].serial, trigger, a, b, c, flipped});
    }
    std::sort(pairs.begin(), pairs.end());
    std::sort(impacts.begin(), impacts.end(), [](const Impact2D& l, const Impact2D& r) {
        if (l.serial_a != r.serial_a) return l.serial_a < r.serial_a;
        if (l.serial_b != r.serial_b) return l.serial_b < r.serial_b;
        return l.sequence < r.sequence;
    });
}

ContactEvent2D PhysicsWorld2D::Impl::make_event(const Pair2D& pair, ContactPhase2D phase) const {
    const ColliderSlot2D& ca = colliders[pair.collider_a];
    const ColliderSlot2D& cb = colliders[pair.collider_b];
    ContactEvent2D e;
    e.phase = phase;
    e.trigger = pair.trigger;
    e.collider_a = {pair.collider_a, ca.generation};
    e.collider_b = {pair.collider_b, cb.generation};
    e.body_a = {ca.body_index, bodies[ca.body_index].generation};
    e.body_b = {cb.body_index, bodies[cb.body_index].generation};
    if (phase == ContactPhase2D::Exit || pair.trigger) return e;

    // As the pair met this step; a pair the solver skipped (both asleep) is measured as it rests.
    auto it = std::lower_bound(impacts.begin(), impacts.end(), pair, [](const Impact2D& i, const Pair2D& p) {
        return i.serial_a != p.serial_a ? i.serial_a < p.serial_a : i.serial_b < p.serial_b;
    });
    Impact2D m;
    if (it != impacts.end() && same_pair(*it, pair.serial_a, pair.serial_b)) {
        m = *it;
    } else {
        m = measure(*pair.contact);
        if (pair.flipped) flip(m);
    }
    e.point_count = m.point_count;
    e.points = m.points;
    e.normal = m.normal;
    e.relative_velocity = m.relative_velocity;
    return e;
}

void PhysicsWorld2D::Impl::build_events() {
    events.clear();
    stays.clear();
    exits.clear();
    size_t i = 0, j = 0;  // i over previous_pairs, j over pairs
    while (i < previous_pairs.size() || j < pairs.size()) {
        if (j == pairs.size() || (i < previous_pairs.size() && previous_pairs[i] < pairs[j])) {
            exits.push_back(make_event(previous_pairs[i++], ContactPhase2D::Exit));
        } else if (i == previous_pairs.size() || pairs[j] < previous_pairs[i]) {
            events.push_back(make_event(pairs[j++], ContactPhase2D::Enter));
        } else {
            stays.push_back(make_event(pairs[j++], ContactPhase2D::Stay));
            ++i;
        }
    }
    events.insert(events.end(), stays.begin(), stays.end());
    events.insert(events.end(), exits.begin(), exits.end());
    std::swap(previous_pairs, pairs);
}

void PhysicsWorld2D::Impl::dispatch_events() {
    // Resets the flag and applies deferred removals even when a listener throws.
    struct Guard {
        Impl& impl;
        ~Guard() {
            impl.dispatching = false;
            for (const Deferred& d : impl.deferred) {
                if (d.is_body) {
                    const BodyId2D id{d.index, d.generation};
                    if (impl.body(id)) impl.destroy_body_now(d.index);
                } else if (impl.fixture({d.index, d.generation})) {
                    impl.destroy_collider_now(d.index);
                }
            }
            impl.deferred.clear();
        }
    } guard{*this};
    dispatching = true;
    if (!listener) return;
    for (const ContactEvent2D& e : events) listener(e);
}

void PhysicsWorld2D::step(float dt) {
    Impl& w = *impl_;
    if (w.dispatching) {
        log_once("physics2d.reentrant_step", LogLevel::Warning, "physics 2D: step() called from a listener; ignored");
        return;
    }
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    w.impacts.clear();
    w.world.Step(dt, kVelocityIterations, kPositionIterations);
    w.collect_pairs();
    w.build_events();
    w.dispatch_events();
}

}  // namespace engine
