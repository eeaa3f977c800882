/*
 * Gives a freshly made copy its numbered name and its route, as two independent steps that write
 * only to the copy.
 */
#include "aircraft/spawn_waves.h"

#include <charconv>
#include <string>

#include "vehicles/MoveToWaypoint.h"

namespace aircraft {

void name_after(engine::SceneObject& copy, const engine::SceneObject& tpl, int number) {
    // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room and
    // its error code needs no test.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    std::string name;
    name.reserve(tpl.name().size() + static_cast<size_t>(end - digits));
    name.append(tpl.name()).append(digits, end);
    copy.set_name(std::move(name));
}

void hand_route(const engine::SceneObject& spawner, engine::SceneObject& copy) {
    const auto* from = spawner.get_component<vehicles::MoveToWaypoint>();
    auto* to = copy.get_component<vehicles::MoveToWaypoint>();
    // Both movers are checked before the first write, so a route is handed over whole or not at
    // all.
    if (!from || !to) return;
    to->waypoints = from->waypoints;
    to->moveSpeed = from->moveSpeed;
    to->minDistance = from->minDistance;
    to->distanceFromTerrain = from->distanceFromTerrain;
}

}  // namespace aircraft
