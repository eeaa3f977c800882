#pragma once
// Shell and bomb pits: on any collision of its carrier, a round pit is dug into the
// terrain of the scene object "Terrain" at the first contact point.
#include "engine/describe.h"
#include "engine/physics/components/contact.h"
#include "engine/world.h"

namespace terrain {

class TerrainDeformer : public engine::Component {
public:
    float holeRadius = 5;   // world units
    float depth = 0.01f;    // at the centre, of the terrain's full height

    void on_contact_enter(const engine::Contact& c) { dig(c.point); }
    void dig(engine::Vec3 point);

    static void describe(engine::Describe<TerrainDeformer>& d) {
        d.field("holeRadius", &TerrainDeformer::holeRadius).field("depth", &TerrainDeformer::depth);
    }
};

}  // namespace terrain
