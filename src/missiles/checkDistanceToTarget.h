#pragma once
// On a Kheibar carrier: the first time its target is within `Distance`, starts the
// release of the sub-missiles (the carrier's animation and its EnableNewHoming).
#include "engine/describe.h"

namespace missiles {

class newHomingKheibarShekan;

class checkDistanceToTarget : public engine::Component {
public:
    float Distance = 2000;
    float dis = 0;  // distance to the target last measured, units
    bool done = false;
    engine::Ref<engine::SceneObject> target;

    void on_start();
    void on_frame();
    static void describe(engine::Describe<checkDistanceToTarget>& d);

private:
    engine::Ref<newHomingKheibarShekan> homing_;
};

}  // namespace missiles
