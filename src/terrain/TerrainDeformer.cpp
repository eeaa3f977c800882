/*
 * Scales a world contact point to the nearest height sample and passes it with the radius to
 * dig_pit, which clips the pit to the grid.
 */
#include "terrain/TerrainDeformer.h"

#include "engine/terrain/terrain_component.h"
#include "terrain/terrain_edits.h"

namespace terrain {

void TerrainDeformer::dig(engine::Vec3 point) {
    engine::SceneObject* holder = world().find("Terrain");
    auto* terrain = holder ? holder->get_component<engine::Terrain>() : nullptr;
    if (!terrain) return;
    engine::HeightField& f = terrain->terrain_data();
    const float n = static_cast<float>(f.resolution());
    const engine::Vec3 corner = f.position(), size = f.size();
    const int x = round_half_even((point.x - corner.x) / size.x * n);
    const int z = round_half_even((point.z - corner.z) / size.z * n);
    // The radius is scaled along x: 5 units on a 2000-unit side with 513 samples give 1.28, so r
    // is 1.
    const int r = round_half_even(holeRadius / size.x * n);
    dig_pit(f, x, z, r, depth);
}

}  // namespace terrain
