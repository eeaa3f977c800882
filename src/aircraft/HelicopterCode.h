#pragma once
// A helicopter's machine gun: it keeps its muzzle on the player's vehicle with a little
// scatter and, while its fight zone says so, fires bullets pushed out along its forward axis.
// The fight zone above it switches it on and off and calls Start_fire and Stop_fire.
#include <cstdint>

#include "engine/describe.h"
#include "missiles/TankRocketLauncher_Ov.h"  // 64-bit counts in files

namespace aircraft {

class HelicopterCode : public engine::Component {
public:
    engine::Ref<engine::SceneObject> missile;  // the bullet template
    float noise = 0;                           // scatter: /200 of a unit off the forward axis at most
    float fireRate = 0.04f;                    // seconds; bullets leave every 2 x fireRate (see Shoot)
    float nextFireTime = 0;                    // game seconds
    int ForceShoot = 10000;                    // the push on a bullet's body
    int NumBullet = 1;                         // bullets a shot
    float ti = 0;                              // seconds since the last single-shot check
    bool continueous_fire = true;
    int64_t number_of_bullet_to_fire = 1000000;
    int64_t bullet_count = 0;  // shots tried since Start_fire
    bool Shooting = false;

    void on_start();
    void on_frame();
    void Shoot();
    void Start_fire();
    void Stop_fire();
    static void describe(engine::Describe<HelicopterCode>& d);

private:
    engine::Ref<engine::SceneObject> player_;  // "ShooterTankPowerFire"
};

}  // namespace aircraft
