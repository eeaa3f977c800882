/*
 * Enters this module's component types in the engine's registry, each under a string key. One call
 * to register_components() adds them all, and the headers above supply the class definitions it
 * needs. The keys are plain strings equal to the class names, so renaming a class does not change
 * its key.
 */
#include "engine/registry.h"
#include "vehicles/CarMoverOv.h"
#include "vehicles/MoveToWaypontHeli.h"
#include "vehicles/MoveToWaypoint.h"
#include "vehicles/RoadEndLess.h"
#include "vehicles/RoadWaypoints.h"
#include "vehicles/ShooterPathArray.h"
#include "vehicles/TankPathArray.h"
#include "vehicles/WaypointDrawer.h"
#include "vehicles/WaypointOV.h"
#include "vehicles/heliPathArray.h"
#include "vehicles/navigationDestination.h"
#include "vehicles/shooter.h"
#include "vehicles/ssssss.h"
#include "vehicles/waypointLoaderForHeli.h"
#include "vehicles/waypointLoaderForShip.h"

namespace vehicles {

// Routes, their holders and the movers that follow them.
void register_components() {
    using engine::registry;
    // A new component needs its header above and its own line here. The node type orvel has no
    // entry because it is a value inside WaypointOV, not a component.
    registry().add<WaypointDrawer>("WaypointDrawer");
    registry().add<RoadWaypoints>("RoadWaypoints");
    registry().add<waypointLoaderForHeli>("waypointLoaderForHeli");
    registry().add<waypointLoaderForShip>("waypointLoaderForShip");
    registry().add<WaypointOV>("WaypointOV");
    registry().add<navigationDestination>("navigationDestination");
    registry().add<MoveToWaypoint>("MoveToWaypoint");
    registry().add<MoveToWaypontHeli>("MoveToWaypontHeli");
    registry().add<heliPathArray>("heliPathArray");
    registry().add<TankPathArray>("TankPathArray");
    registry().add<ShooterPathArray>("ShooterPathArray");
    registry().add<ssssss>("ssssss");
    registry().add<CarMoverOv>("CarMoverOv");
    registry().add<RoadEndLess>("RoadEndLess");
    registry().add<shooter>("shooter");
}

}  // namespace vehicles
