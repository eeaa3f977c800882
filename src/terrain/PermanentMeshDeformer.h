#pragma once
// Missile dents in hulls and armour: every contact point of a "Missile" pulls the nearby
// vertices toward it; the dent stays, and the mesh collider takes the dented shape.
#include <memory>
#include <vector>

#include "engine/describe.h"
#include "engine/mesh.h"
#include "engine/physics/components/contact.h"
#include "engine/world.h"
#include "terrain/mesh_access.h"

namespace terrain {

class PermanentMeshDeformer : public engine::Component {
public:
    std::vector<engine::Vec3> displacedVertices;  // own space
    float deformationRadius = 0.5f;               // own units
    float deformationDepth = 0.2f;                // own units, at the hit

    void on_create();
    void on_contact_enter(const engine::Contact& c);
    // One dent at a world point (what each contact point does).
    void dent(engine::Vec3 worldPoint);

    static void describe(engine::Describe<PermanentMeshDeformer>& d) {
        d.field("deformationRadius", &PermanentMeshDeformer::deformationRadius)
            .field("deformationDepth", &PermanentMeshDeformer::deformationDepth);
    }

private:
    DrawnMeshes deformingMesh_;  // the meshes it draws; each copied on its first dent
};

}  // namespace terrain
