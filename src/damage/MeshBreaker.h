#pragma once
// Replaces its object by chunks x chunks x chunks small cubes filling a unit cube, each
// with a light body, gone after 5 s.
#include "engine/describe.h"

namespace damage {

class MeshBreaker : public engine::Component {
public:
    int chunks = 4;

    void on_create();

    static void describe(engine::Describe<MeshBreaker>& d) { d.field("chunks", &MeshBreaker::chunks); }

private:
    void cube(engine::Vec3 at, float edge);
};

}  // namespace damage
