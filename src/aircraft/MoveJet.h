#pragma once
// A push controller from the keyboard: W, S, A and D set a constant force along the world's
// axes, which stays after the keys are let go.
#include "engine/describe.h"

namespace engine {
class ConstantForce;
}

namespace aircraft {

class MoveJet : public engine::Component {
public:
    bool forward = false, back = false, left = false, right = false;  // key held
    int speed = 5;  // the force

    void on_start();
    void on_frame();
    static void describe(engine::Describe<MoveJet>& d);

private:
    engine::Ref<engine::ConstantForce> push_;
};

}  // namespace aircraft
