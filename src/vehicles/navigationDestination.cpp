/*
 * Runs a timer that returns to 0 on reaching 3 seconds.
 */
#include "vehicles/navigationDestination.h"

#include "engine/world.h"
#include "vehicles/MoveToWaypoint.h"

namespace vehicles {

void navigationDestination::on_frame() {
    ti += world().time().delta();
    // The excess is dropped: 2.99 plus 0.02 restarts at 0, not at 0.01.
    if (ti >= 3) ti = 0;
}

void navigationDestination::describe(engine::Describe<navigationDestination>& d) {
    d.field("destination", &navigationDestination::destination)
        .field("agent", &navigationDestination::agent)
        .field("i", &navigationDestination::i)
        .field("mover", &navigationDestination::mover)
        .field("ti", &navigationDestination::ti);
}

}  // namespace vehicles
