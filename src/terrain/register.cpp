/*
 * Enters the terrain components in the engine registry, each under a string equal to its class
 * name.
 */
#include "engine/registry.h"
#include "terrain/CombineChildren.h"
#include "terrain/MeshDeformer.h"
#include "terrain/PermanentMeshDeformer.h"
#include "terrain/PyramidGenerator.h"
#include "terrain/RopeRootSystem.h"
#include "terrain/RuntimeMeshDeformer.h"
#include "terrain/TerrainDeformer.h"
#include "terrain/TerrainModifier.h"

namespace terrain {

void register_components() {
    using engine::registry;
    registry().add<MeshDeformer>("MeshDeformer");
    registry().add<PermanentMeshDeformer>("PermanentMeshDeformer");
    registry().add<RuntimeMeshDeformer>("RuntimeMeshDeformer");
    registry().add<TerrainDeformer>("TerrainDeformer");
    registry().add<TerrainModifier>("TerrainModifier");
    registry().add<CombineChildren>("CombineChildren");
    registry().add<PyramidGenerator>("PyramidGenerator");
    registry().add<RopeRootSystem>("RopeRootSystem");
    // This type and terrainLoader are declared in RopeRootSystem.h. Their describe adds no fields,
    // but they are registered by name like the rest.
    registry().add<meshOptimizer>("meshOptimizer");
    registry().add<terrainLoader>("terrainLoader");
}

}  // namespace terrain
