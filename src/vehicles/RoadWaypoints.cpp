/*
 * Describes the shared route's points as the single field waypoints.
 */
#include "vehicles/RoadWaypoints.h"

namespace vehicles {

void RoadWaypoints::describe(engine::Describe<RoadWaypoints>& d) {
    d.field("waypoints", &RoadWaypoints::waypoints);
}

}  // namespace vehicles
