/*
 * Moves and turns a transform along scene objects, steering by a cached position. Both the seek
 * and the arrival test use that cache, so an object destroyed or moved mid-flight does not disturb
 * the current leg. Only on arrival is the next live object looked up and its position stored.
 */
#include "vehicles/ssssss.h"

#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"
#include "vehicles/route_steps.h"

namespace vehicles {

void ssssss::on_start() {
    currentIndex = live_or_next(waypoints, 0);
    if (currentIndex >= 0) currentWaypoint = waypoints[static_cast<size_t>(currentIndex)]->transform().position();
    world().add<engine::ConstantForce>(object());
}

void ssssss::on_frame() {
    // An index of -1 means no live object was found; the search is repeated each frame until one
    // turns up.
    if (currentIndex < 0 && (currentIndex = live_or_next(waypoints, 0)) < 0) return;
    const float dt = world().time().delta();
    engine::Transform& t = transform();
    const Seek s = seek(t.position(), currentWaypoint, static_cast<float>(moveSpeed));
    t.set_position(t.position() + s.v * dt);
    t.set_rotation(turn_toward(t.rotation(), s.d, RotateSpeed * dt));
    if (engine::distance(t.position(), currentWaypoint) >= minDistance) return;
    // The current entry is tried last, so a sole surviving object is picked again and its position
    // read afresh.
    const int next = next_live(waypoints, currentIndex);
    if (next < 0) {
        currentIndex = -1;  // nothing left to fly to: hold still
        return;
    }
    currentIndex = next;
    currentWaypoint = waypoints[static_cast<size_t>(next)]->transform().position();
}

void ssssss::describe(engine::Describe<ssssss>& d) {
    d.field("waypoints", &ssssss::waypoints)
        .field("RotateSpeed", &ssssss::RotateSpeed)
        .field("moveSpeed", &ssssss::moveSpeed)
        .field("minDistance", &ssssss::minDistance)
        .field("currentWaypoint", &ssssss::currentWaypoint)
        .field("currentIndex", &ssssss::currentIndex)
        .field("target", &ssssss::target)
        .field("tttt", &ssssss::tttt);
}

}  // namespace vehicles
