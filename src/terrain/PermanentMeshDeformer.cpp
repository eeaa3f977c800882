/*
 * Turns missile contacts into lasting dents: each contact point goes through dent, which moves the
 * shared vertex list and applies it to the drawn meshes, so later points work on the shape left by
 * earlier ones.
 */
#include "terrain/PermanentMeshDeformer.h"

#include "terrain/dent.h"
#include "terrain/mesh_access.h"

namespace terrain {

void PermanentMeshDeformer::on_create() { displacedVertices = deformingMesh_.gather(object()); }

void PermanentMeshDeformer::on_contact_enter(const engine::Contact& c) {
    if (!c.other || !c.other->compare_tag("Missile")) return;
    // Bounded by the array as well as by point_count, so a larger count cannot read past the end.
    for (int i = 0; i < c.point_count && i < static_cast<int>(c.points.size()); ++i) dent(c.points[static_cast<size_t>(i)]);
}

void PermanentMeshDeformer::dent(engine::Vec3 worldPoint) {
    if (displacedVertices.empty()) return;
    deformingMesh_.follow_parts(object(), {&displacedVertices});
    const engine::Vec3 hit = transform().inverse_transform_point(worldPoint);
    for_each_reached(displacedVertices, hit, deformationRadius,
                     [&](engine::Vec3& v, engine::Vec3 away, float falloff, float d) {
                         // With the default depth of 0.2, a falloff of 0.5 asks for a pull of 0.1.
                         pull_toward_hit(v, away, deformationDepth * falloff, d);
                     });
    deformingMesh_.apply(world(), displacedVertices, true);
}

}  // namespace terrain
