#pragma once
// The second stage of a two-stage rocket: flies along its nose and eases it toward the target.
#include "engine/describe.h"

namespace missiles {

class HomingMissileC : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    float damping = 0.1f;
    float drivespeed = 15;

    void on_frame();
    static void describe(engine::Describe<HomingMissileC>& d);
};

}  // namespace missiles
