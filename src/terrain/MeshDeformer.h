#pragma once
// Bullet dents in buildings: the soldier's bullet calls DeformAtPoint where it hits a
// "Building". Dents add up over the life of the object; normals, bounds and colliders stay.
#include <memory>
#include <vector>

#include "engine/describe.h"
#include "engine/mesh.h"
#include "engine/world.h"
#include "terrain/mesh_access.h"

namespace terrain {

class MeshDeformer : public engine::Component {
public:
    std::vector<engine::Vec3> originalVertices;   // the mesh as made, own space
    std::vector<engine::Vec3> displacedVertices;  // the dented mesh, own space
    float deformationSize = 1;                     // divides the dent strength; at or below 0 nothing dents

    void on_create();
    // Vertices within `radius` (own units) of the hit move toward it by falloff x force /
    // deformationSize / 100, never past it.
    void DeformAtPoint(engine::Vec3 worldPoint, float radius, float force);

    static void describe(engine::Describe<MeshDeformer>& d) { d.field("deformationSize", &MeshDeformer::deformationSize); }

private:
    DrawnMeshes deformingMesh_;  // the meshes it draws; each copied on its first dent
};

}  // namespace terrain
