/*
 * Drives a body along its own copy of a point route in the physics step. The start step copies the
 * path, picks the index from that copy and caches the rigid body; each step then hands the current
 * point to drive_step and wraps to 0 after the last one. Without a rigid body, drive_step moves
 * the transform instead.
 */
#include "vehicles/TankPathArray.h"

#include "engine/math.h"
#include "engine/physics/components/rigidbody.h"
#include "engine/world.h"
#include "vehicles/route_steps.h"

namespace vehicles {

void TankPathArray::on_start() {
    // Only type 0 samples the terrain; type 1 uses heightOffset as the height itself, and with
    // other values heightOffset has no effect.
    const HeightMode mode = type == 0 ? HeightMode::OverTerrain : type == 1 ? HeightMode::Absolute : HeightMode::Unchanged;
    path = copy_point_route(object(), RoadForMove, mode, heightOffset);
    currentIndex = start_index(path, transform().position(), findNearRoad);
    rb = engine::Ref<engine::Rigidbody>(get_component<engine::Rigidbody>());
}

void TankPathArray::on_physics_step() {
    if (path.empty()) return;
    // Guards against a described index outside the path; it must follow the empty check, since
    // index 0 needs a point.
    currentIndex = valid_index(currentIndex, path.size());
    const engine::Vec3 point = path[static_cast<size_t>(currentIndex)];
    drive_step(object(), rb.get(), point, static_cast<float>(moveSpeed), rotateSpeed, world().time().delta());
    if (engine::distance(transform().position(), point) < stopDistance)
        currentIndex = (static_cast<size_t>(currentIndex) + 1 < path.size()) ? currentIndex + 1 : 0;
}

void TankPathArray::describe(engine::Describe<TankPathArray>& d) {
    d.field("path", &TankPathArray::path)
        .field("type", &TankPathArray::type)
        .field("heightOffset", &TankPathArray::heightOffset)
        .field("RoadForMove", &TankPathArray::RoadForMove)
        .field("findNearRoad", &TankPathArray::findNearRoad)
        .field("currentIndex", &TankPathArray::currentIndex)
        .field("moveSpeed", &TankPathArray::moveSpeed)
        .field("Allow_Move", &TankPathArray::Allow_Move)
        .field("rotateSpeed", &TankPathArray::rotateSpeed)
        .field("stopDistance", &TankPathArray::stopDistance)
        .field("rb", &TankPathArray::rb);
}

}  // namespace vehicles
