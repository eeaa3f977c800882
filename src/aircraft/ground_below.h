#pragma once
// Whether a ray from `origin` along `direction` first meets the terrain (not the sea, a
// building or nothing): where attack jets and bombers release their weapons.
#include <optional>

#include "engine/math.h"
#include "engine/world.h"

namespace aircraft {

std::optional<engine::Vec3> terrain_hit(engine::World& world, engine::Vec3 origin, engine::Vec3 direction,
                                        float max_distance);

}  // namespace aircraft
