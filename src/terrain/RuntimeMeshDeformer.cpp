/*
 * Turns contacts into speed on nearby mesh vertices and lets a damped spring carry them back to
 * rest. A kick adds to vertexVelocities; on_frame then integrates speed into displacedVertices and
 * writes the meshes until everything has settled. The three lists match index for index, so
 * on_create has to fill them before a kick can take effect.
 */
#include "terrain/RuntimeMeshDeformer.h"

#include "terrain/dent.h"
#include "terrain/mesh_access.h"

namespace terrain {

void RuntimeMeshDeformer::on_create() {
    originalVertices = deformingMesh_.gather(object());
    displacedVertices = originalVertices;
    vertexVelocities.assign(originalVertices.size(), engine::Vec3(0.0f));
}

void RuntimeMeshDeformer::on_contact_enter(const engine::Contact& c) {
    for (int i = 0; i < c.point_count && i < static_cast<int>(c.points.size()); ++i) kick(c.points[static_cast<size_t>(i)]);
}

void RuntimeMeshDeformer::kick(engine::Vec3 worldPoint) {
    if (displacedVertices.empty() || vertexVelocities.size() != displacedVertices.size()) return;
    // Both lists move together; carrying just one along would read as stretch and set the spring
    // going.
    deformingMesh_.follow_parts(object(), {&originalVertices, &displacedVertices});
    const engine::Vec3 hit = transform().inverse_transform_point(worldPoint);
    const engine::Vec3* first = displacedVertices.data();
    for_each_reached(displacedVertices, hit, deformationRadius, [&](engine::Vec3& v, engine::Vec3 away, float falloff, float) {
        // The callback gets a reference into displacedVertices, so its distance from the first
        // element is the index of the matching velocity.
        vertexVelocities[static_cast<size_t>(&v - first)] += away * deformationForce * falloff;
    });
    resting_ = false;
}

void RuntimeMeshDeformer::on_frame() {
    if (resting_ || originalVertices.size() != displacedVertices.size()) return;
    const float dt = world().time().delta();
    if (dt <= 0.0f) return;  // paused: the spring holds
    // Below this the spring has visibly settled; snapping lets the mesh stop being rewritten.
    constexpr float kSettled = 1e-6f;
    bool settled = true;
    for (size_t i = 0; i < displacedVertices.size(); ++i) {
        engine::Vec3& vel = vertexVelocities[i];
        const engine::Vec3 stretch = displacedVertices[i] - originalVertices[i];
        // Speed is updated before position. With the defaults, a stretch of 1 at rest and dt 0.02
        // gives speed -0.4 and leaves 0.992.
        vel += (-vel * damping - stretch * springForce) * dt;
        displacedVertices[i] += vel * dt;
        settled = settled && glm::length(vel) < kSettled && glm::length(displacedVertices[i] - originalVertices[i]) < kSettled;
    }
    if (settled) {
        displacedVertices = originalVertices;
        std::fill(vertexVelocities.begin(), vertexVelocities.end(), engine::Vec3(0.0f));
        resting_ = true;
    }
    deformingMesh_.apply(world(), displacedVertices, true);
}

}  // namespace terrain
