#pragma once
// On a child of a homing missile: faces the missile's target and backs away from it by
// 3 % of the distance a second. Without a target it holds still.
#include "engine/describe.h"

namespace missiles {

class LookatTargetAndMissile : public engine::Component {
public:
    static constexpr float kBackAway = 0.03f;
    engine::Ref<engine::SceneObject> target;

    void on_start();
    void on_frame();
    static void describe(engine::Describe<LookatTargetAndMissile>& d);
};

}  // namespace missiles
