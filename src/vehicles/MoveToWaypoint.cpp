/*
 * Steers an object along a list of route objects at a set speed. on_start settles the route and
 * caches the first target, on_physics_step moves toward that cached position, and arrival_test now
 * and then picks the next live object and refreshes the cache. currentIndex, currentWaypoint and
 * still_ carry the state between them; once still_ is set, movement stops.
 */
#include "vehicles/MoveToWaypoint.h"

#include <cmath>
#include <string>

#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"
#include "vehicles/route_steps.h"

namespace vehicles {

// Replaces the route with four new objects; waypoints and wgo refer to the same ones, and v3 keeps
// their starting positions.
void MoveToWaypoint::random_route() {
    engine::Random& r = world().random();
    waypoints.clear();
    wgo.clear();
    v3.clear();
    for (int i = 0; i < 4; ++i) {
        // Separate variables fix the order of the draws; as constructor arguments their order
        // would be unspecified.
        const float r1 = r.value(), r2 = r.value(), r3 = r.value();
        const engine::Vec3 p(1000 + 1000 * r1, 700 + 1000 * r2, static_cast<float>(HeightForPlane) + 100 * r3);
        engine::SceneObject& o = world().create("WayGame" + std::to_string(i));
        o.transform().set_position(p);
        waypoints.push_back(o.ref());
        wgo.push_back(o.ref());
        v3.push_back(p);
    }
}

void MoveToWaypoint::on_start() {
    // An empty list passes this check, so with path true it stays empty and the mover holds still.
    for (const auto& w : waypoints)
        if (!w) path = false;
    if (!path) random_route();
    currentIndex = 0;
    still_ = waypoints.empty();
    if (!still_) currentWaypoint = waypoints[0]->transform().position();
    rb_ = engine::Ref<engine::Rigidbody>(get_component<engine::Rigidbody>());
    hasRigridBody = static_cast<bool>(rb_);
    // An object with this name is moved along the route but not turned by it.
    turns_ = name() != "ShooterTankPowerFire";
}

void MoveToWaypoint::on_physics_step() {
    if (!Allow_Move || still_) return;
    const float dt = world().time().delta();
    engine::Transform& t = transform();
    const Seek s = seek(t.position(), currentWaypoint, static_cast<float>(moveSpeed));
    direction = s.d;
    moveVector = s.v;
    const engine::Vec3 next = t.position() + s.v * dt;
    engine::Rigidbody* rb = rb_.get();
    // The turn step is k * dt: at dt 0.02 it is 0.2 with a body and 0.04 without.
    const float k = rb ? 10.0f : 2.0f;
    if (rb) {
        rb->move_pose(next, turns_ ? turn_toward(t.rotation(), s.d, k * dt) : rb->rotation());
    } else {
        t.set_position(next);
        if (turns_) t.set_rotation(turn_toward(t.rotation(), s.d, k * dt));
    }
    const int before = ps;
    // ps counts 0 to 40 and is then reset, so the test runs on the 41st step. A larger starting
    // value such as 200 first wraps past 255 to 0.
    ps = (ps + 1) & 0xff;
    if (before == kArrivalEvery) {
        ps = 0;
        arrival_test();
    }
}

void MoveToWaypoint::arrival_test() {
    // A destroyed current object counts as reached, so the mover goes on to the next one.
    bool advance = true;
    if (currentIndex >= 0 && static_cast<size_t>(currentIndex) < waypoints.size())
        if (engine::SceneObject* w = waypoints[static_cast<size_t>(currentIndex)].get()) {
            const engine::Vec3 d = w->transform().position() - transform().position();
            // Height is left out: with minDistance 2, the object has arrived when less than 12
            // units away across x and z.
            advance = std::sqrt(d.x * d.x + d.z * d.z) < static_cast<float>(minDistance) + kArrivalMargin;
        }
    if (!advance) return;
    const int next = next_live(waypoints, currentIndex);
    if (next < 0) {
        still_ = true;
        // on_physics_step no longer updates moveVector after this, so readers would keep seeing
        // the last velocity.
        moveVector = engine::Vec3(0.0f);
        return;
    }
    currentIndex = next;
    currentWaypoint = waypoints[static_cast<size_t>(next)]->transform().position();
}

void MoveToWaypoint::describe(engine::Describe<MoveToWaypoint>& d) {
    d.field("waypoints", &MoveToWaypoint::waypoints)
        .field("path", &MoveToWaypoint::path)
        .field("wgo", &MoveToWaypoint::wgo)
        .field("v3", &MoveToWaypoint::v3)
        .field("currentWaypoint", &MoveToWaypoint::currentWaypoint)
        .field("currentIndex", &MoveToWaypoint::currentIndex)
        .field("moveSpeed", &MoveToWaypoint::moveSpeed)
        .field("minDistance", &MoveToWaypoint::minDistance)
        .field("HeightForPlane", &MoveToWaypoint::HeightForPlane)
        .field("distanceFromTerrain", &MoveToWaypoint::distanceFromTerrain)
        .field("Allow_Move", &MoveToWaypoint::Allow_Move)
        .field("ps", &MoveToWaypoint::ps)
        .field("moveVector", &MoveToWaypoint::moveVector)
        .field("direction", &MoveToWaypoint::direction)
        .field("hasRigridBody", &MoveToWaypoint::hasRigridBody);
}

}  // namespace vehicles
