/*
 * Asks physics for one ray hit and passes its point on only if the object hit carries a Terrain
 * component; otherwise the result is nullopt, which callers use as the test itself.
 */
#include "aircraft/ground_below.h"

#include "engine/physics/components/physics_3d_system.h"
#include "engine/terrain/terrain_component.h"

namespace aircraft {

std::optional<engine::Vec3> terrain_hit(engine::World& world, engine::Vec3 origin, engine::Vec3 direction,
                                        float max_distance) {
    const auto hit = engine::physics(world).raycast(origin, direction, max_distance);
    if (!hit || !hit->object || !hit->object->get_component<engine::Terrain>()) return std::nullopt;
    return hit->point;
}

}  // namespace aircraft
