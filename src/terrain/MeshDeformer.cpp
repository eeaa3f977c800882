/*
 * Dents the drawn meshes around a hit. on_create gathers their vertices into two lists, and each
 * hit moves only the displaced one and applies it to the meshes, so new dents start from earlier
 * ones.
 */
#include "terrain/MeshDeformer.h"

#include "terrain/dent.h"
#include "terrain/mesh_access.h"

namespace terrain {

void MeshDeformer::on_create() {
    originalVertices = deformingMesh_.gather(object());
    displacedVertices = originalVertices;
}

void MeshDeformer::DeformAtPoint(engine::Vec3 worldPoint, float radius, float force) {
    // The negated test also refuses a NaN size, and zero must not reach the division below.
    if (!(deformationSize > 0.0f) || displacedVertices.empty()) return;
    deformingMesh_.follow_parts(object(), {&originalVertices, &displacedVertices});
    const engine::Vec3 hit = transform().inverse_transform_point(worldPoint);
    // A force of 50 with a deformationSize of 2 gives 0.25.
    const float strength = force / deformationSize / 100.0f;
    for_each_reached(displacedVertices, hit, radius, [&](engine::Vec3& v, engine::Vec3 away, float falloff, float d) {
        pull_toward_hit(v, away, falloff * strength, d);
    });
    deformingMesh_.apply(world(), displacedVertices, false);
}

}  // namespace terrain
