/*
 * Describes no fields, so the parameter is deliberately discarded.
 */
#include "vehicles/waypointLoaderForShip.h"

namespace vehicles {

void waypointLoaderForShip::describe(engine::Describe<waypointLoaderForShip>& d) {
    (void)d;
}

}  // namespace vehicles
