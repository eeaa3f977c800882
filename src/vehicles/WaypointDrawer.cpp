/*
 * Describes the mover's own route points as the field waypoints.
 */
#include "vehicles/WaypointDrawer.h"

namespace vehicles {

void WaypointDrawer::describe(engine::Describe<WaypointDrawer>& d) {
    d.field("waypoints", &WaypointDrawer::waypoints);
}

}  // namespace vehicles
