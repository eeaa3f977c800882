#pragma once
// What the spawners share: naming a copy after its template with a running number, and
// handing the spawner's own route to the copy's route mover.
#include "engine/world.h"

namespace aircraft {

// The template's name followed by `number` ("Jet12").
void name_after(engine::SceneObject& copy, const engine::SceneObject& tpl, int number);

// The copy flies the spawner's route: waypoints, speed, arrival distance and height above
// the terrain of the spawner's MoveToWaypoint. Skipped when either has no mover.
void hand_route(const engine::SceneObject& spawner, engine::SceneObject& copy);

}  // namespace aircraft
