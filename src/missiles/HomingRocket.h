#pragma once
// A rocket that turns toward a shaky aim point at a limited rate and flies along its
// nose. Without a target it keeps its heading.
#include "engine/describe.h"

namespace missiles {

class HomingRocket : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;  // "Mytank" when none is given
    float rocketTurnSpeed = 90;
    float rocketSpeed = 10;
    float turbulence = 10;

    void on_create();
    void on_frame();
    static void describe(engine::Describe<HomingRocket>& d);
};

}  // namespace missiles
