#include "terrain/MeshDeformer.h"

#include "terrain/dent.h"
#include "terrain/mesh_access.h"

namespace terrain {

void MeshDeformer::on_create() {
    originalVertices = drawn_vertices(object());
    displacedVertices = originalVertices;
}

void MeshDeformer::DeformAtPoint(engine::Vec3 worldPoint, float radius, float force) {
    if (!(deformationSize > 0.0f) || displacedVertices.empty()) return;
    if (!deformingMesh_) deformingMesh_ = own_mesh(object());
    if (!deformingMesh_) return;
    const engine::Vec3 hit = transform().inverse_transform_point(worldPoint);
    const float strength = force / deformationSize / 100.0f;
    for_each_reached(displacedVertices, hit, radius, [&](engine::Vec3& v, engine::Vec3 away, float falloff, float d) {
        pull_toward_hit(v, away, falloff * strength, d);
    });
    apply_vertices(object(), *deformingMesh_, displacedVertices, deformingMesh_, false);
}

}  // namespace terrain
