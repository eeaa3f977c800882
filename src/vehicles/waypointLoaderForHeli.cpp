/*
 * Describes no fields; the cast only marks the parameter as used.
 */
#include "vehicles/waypointLoaderForHeli.h"

namespace vehicles {

void waypointLoaderForHeli::describe(engine::Describe<waypointLoaderForHeli>& d) {
    (void)d;
}

}  // namespace vehicles
