/*
 * Steers the transform directly, with no rigid body, along a ring of scene objects. Picking a live
 * object sets both currentIndex and currentWaypoint, so the flight aims at where that object stood
 * when it was picked. Each frame first settles on a live entry, then moves and turns, and last
 * decides whether to advance.
 */
#include "vehicles/MoveToWaypontHeli.h"

#include "engine/math.h"
#include "engine/world.h"
#include "vehicles/route_steps.h"

namespace vehicles {

void MoveToWaypontHeli::on_start() {
    currentIndex = live_or_next(waypoints, 0);
    if (currentIndex >= 0) currentWaypoint = waypoints[static_cast<size_t>(currentIndex)]->transform().position();
}

void MoveToWaypontHeli::on_frame() {
    // A destroyed current object is passed over; with none left the helicopter holds still.
    const int live = live_or_next(waypoints, currentIndex);
    if (live < 0) return;
    if (live != currentIndex) {
        currentIndex = live;
        currentWaypoint = waypoints[static_cast<size_t>(live)]->transform().position();
    }
    const float dt = world().time().delta();
    engine::Transform& t = transform();
    const Seek s = seek(t.position(), currentWaypoint, moveSpeed);
    t.set_position(t.position() + s.v * dt);
    // The factor is a share of the remaining turn: a 0.02 s frame closes 0.08 of it.
    t.set_rotation(turn_toward(t.rotation(), s.d, 4 * dt));
    // The index is known to be live here, because the top of the frame has replaced it or
    // returned.
    const engine::Vec3 at = waypoints[static_cast<size_t>(currentIndex)]->transform().position();
    if (engine::distance(t.position(), at) >= minDistance + 10) return;
    const int next = next_live(waypoints, currentIndex);
    if (next < 0) return;
    currentIndex = next;
    currentWaypoint = waypoints[static_cast<size_t>(next)]->transform().position();
}

void MoveToWaypontHeli::describe(engine::Describe<MoveToWaypontHeli>& d) {
    d.field("waypoints", &MoveToWaypontHeli::waypoints)
        .field("currentWaypoint", &MoveToWaypontHeli::currentWaypoint)
        .field("currentIndex", &MoveToWaypontHeli::currentIndex)
        .field("moveSpeed", &MoveToWaypontHeli::moveSpeed)
        .field("minDistance", &MoveToWaypontHeli::minDistance);
}

}  // namespace vehicles
