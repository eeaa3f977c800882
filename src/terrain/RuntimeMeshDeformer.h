#pragma once
// Elastic dents in signs and fences: any contact kicks the nearby vertices away from it and
// they spring back to their rest shape as a damped spring.
#include <memory>
#include <vector>

#include "engine/describe.h"
#include "engine/mesh.h"
#include "engine/physics/components/contact.h"
#include "engine/world.h"
#include "terrain/mesh_access.h"

namespace terrain {

class RuntimeMeshDeformer : public engine::Component {
public:
    std::vector<engine::Vec3> originalVertices;   // rest shape, own space
    std::vector<engine::Vec3> displacedVertices;  // own space
    std::vector<engine::Vec3> vertexVelocities;   // own units per second
    float springForce = 20;        // pull back per unit of displacement, per second squared
    float damping = 5;             // per second
    float deformationRadius = 0.5f;  // own units
    float deformationForce = 2;      // own units per second given at the hit

    void on_create();
    void on_contact_enter(const engine::Contact& c);
    void on_frame();
    // The kick of one contact point at a world point.
    void kick(engine::Vec3 worldPoint);

    static void describe(engine::Describe<RuntimeMeshDeformer>& d) {
        d.field("springForce", &RuntimeMeshDeformer::springForce)
            .field("damping", &RuntimeMeshDeformer::damping)
            .field("deformationRadius", &RuntimeMeshDeformer::deformationRadius)
            .field("deformationForce", &RuntimeMeshDeformer::deformationForce);
    }

private:
    DrawnMeshes deformingMesh_;  // the meshes it draws; each copied on its first dent
    bool resting_ = true;  // at rest with no speed: nothing to rewrite until the next kick
};

}  // namespace terrain
