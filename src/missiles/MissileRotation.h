#pragma once
// Rolls the object about its own forward axis.
#include "engine/describe.h"

namespace missiles {

class MissileRotation : public engine::Component {
public:
    float ZRotation_Speed = 10;
    void on_frame();
    static void describe(engine::Describe<MissileRotation>& d);
};

}  // namespace missiles
