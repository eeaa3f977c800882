/*
 * Moves a carrier along its own copy of a point route by writing the transform's position; the
 * rotation is left alone. The start step builds the path and then picks the first index from it,
 * so that order matters. Each frame seeks the current point and, once inside stopDistance, picks
 * the next index.
 */
#include "vehicles/ShooterPathArray.h"

#include "engine/math.h"
#include "engine/world.h"
#include "vehicles/route_steps.h"

namespace vehicles {

void ShooterPathArray::on_start() {
    path = copy_point_route(object(), RoadForMove, Istank ? HeightMode::OverTerrain : HeightMode::Unchanged,
                            heightOffset);
    currentIndex = start_index(path, transform().position(), findNearRoad);
}

void ShooterPathArray::on_frame() {
    if (!Allow_Move || path.empty()) return;
    // The index is also a described field, so one outside the path falls back to 0 before it is
    // used.
    currentIndex = valid_index(currentIndex, path.size());
    const engine::Vec3 point = path[static_cast<size_t>(currentIndex)];
    engine::Transform& t = transform();
    t.set_position(t.position() + seek(t.position(), point, moveSpeed).v * world().time().delta());
    if (engine::distance(t.position(), point) >= stopDistance) return;
    const int last = static_cast<int>(path.size()) - 1;
    // With four points, forward runs 0, 1, 2, 3, 0 and reverse runs 3, 2, 1, 3.
    if (!reversePath) currentIndex = currentIndex < last ? currentIndex + 1 : 0;
    else currentIndex = currentIndex - 1 <= 0 ? last : currentIndex - 1;
}

void ShooterPathArray::describe(engine::Describe<ShooterPathArray>& d) {
    d.field("path", &ShooterPathArray::path)
        .field("Istank", &ShooterPathArray::Istank)
        .field("IsAirPlane", &ShooterPathArray::IsAirPlane)
        .field("RoadForMove", &ShooterPathArray::RoadForMove)
        .field("findNearRoad", &ShooterPathArray::findNearRoad)
        .field("currentIndex", &ShooterPathArray::currentIndex)
        .field("moveSpeed", &ShooterPathArray::moveSpeed)
        .field("Allow_Move", &ShooterPathArray::Allow_Move)
        .field("stopDistance", &ShooterPathArray::stopDistance)
        .field("heightOffset", &ShooterPathArray::heightOffset)
        .field("reversePath", &ShooterPathArray::reversePath);
}

}  // namespace vehicles
