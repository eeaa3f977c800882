#pragma once
// Cuts draw calls of a building cluster: at creation the meshes below the object are merged
// into one "Combined mesh" child per material; the merged parts stay, undrawn.
#include "engine/describe.h"
#include "engine/world.h"

namespace terrain {

class CombineChildren : public engine::Component {
public:
    void on_create();
    static void describe(engine::Describe<CombineChildren>&) {}
};

}  // namespace terrain
