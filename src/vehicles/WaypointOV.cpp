/*
 * Describes the node list, each node handled as its reference.
 */
#include "vehicles/WaypointOV.h"

namespace vehicles {

void WaypointOV::describe(engine::Describe<WaypointOV>& d) { d.field("OvNodes", &WaypointOV::OvNodes); }

}  // namespace vehicles
