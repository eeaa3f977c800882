#pragma once
// On a Kheibar carrier: once its animation says so, frees the sub-missiles below it
// (homing on, detached, colliders on) and removes the carrier 10 seconds later.
#include <vector>

#include "engine/describe.h"

namespace missiles {

class newHomingKheibarShekan;

class EnableNewHoming : public engine::Component {
public:
    static constexpr float kCarrierLifetime = 10;

    bool enable = false;
    bool done = false;
    float ti = 0;  // seconds since the release was enabled

    void EnableHomingOnMissile() {
        enable = true;
        ti = 0;
    }
    void EnableSmokeOfMissile();
    void on_frame();
    static void describe(engine::Describe<EnableNewHoming>& d);

private:
    engine::Routine end_carrier();
    std::vector<newHomingKheibarShekan*> found_;  // reused each frame
};

}  // namespace missiles
