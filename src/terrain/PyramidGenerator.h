#pragma once
// Tents and markers: at creation the object's renderer gets a pyramid one unit high on a
// unit square base.
#include "engine/describe.h"
#include "engine/mesh.h"
#include "engine/world.h"

namespace terrain {

// The "Pyramid" mesh: apex (0, 1, 0), base corners at y = 0, every face wound outward.
engine::Mesh make_pyramid();

class PyramidGenerator : public engine::Component {
public:
    void on_create();
    static void describe(engine::Describe<PyramidGenerator>&) {}
};

}  // namespace terrain
