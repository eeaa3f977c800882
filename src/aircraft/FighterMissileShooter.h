#pragma once
// A jet's missile rail: every `fireRate` seconds while switched on it fires a homing
// missile at the player's vehicle "ShooterTankPowerFire" (the take-off switches it on).
#include "engine/describe.h"

namespace aircraft {

class FighterMissileShooter : public engine::Component {
public:
    engine::Ref<engine::SceneObject> missile;  // template
    float fireRate = 5;                        // seconds between missiles
    float ti = 0;                              // seconds since the last one
    int n = 0;                                 // missiles fired
    engine::Ref<engine::SceneObject> target;   // the player's vehicle, found at start
    engine::Ref<engine::SceneObject> temp_go;  // the last missile
    bool done = false;                         // a missile has been fired

    void on_start();
    void on_frame();
    static void describe(engine::Describe<FighterMissileShooter>& d);
};

}  // namespace aircraft
