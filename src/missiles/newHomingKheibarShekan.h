#pragma once
// The Kheibar missile and its sub-missiles: the main law with a fixed horizontal scatter
// per missile, aimed at the ground under targets higher than 10 (without scatter), and a
// speed that compounds by 10 % a second while it has a target. A missile that finds no
// target at launch takes the current lock, else it goes after 5 seconds.
#include <string>

#include "missiles/homing_family.h"

namespace missiles {

class newHomingKheibarShekan : public HomingFamily {
public:
    static constexpr float kLeadFactor = 50;
    static constexpr float kHighTarget = 10;
    static constexpr float kGrowth = 0.1f;
    static constexpr float kNoTargetLifetime = 5;

    float PositionError = 200;
    engine::Vec3 noiseposition{0.0f};
    std::string WarningMessage;
    engine::Vec3 v3Temp{0.0f};

    void on_start();
    void on_physics_step();
    static void describe(engine::Describe<newHomingKheibarShekan>& d);

private:
    void build_up_speed();
};

}  // namespace missiles
