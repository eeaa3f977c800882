#pragma once
// The stage set-up on "GameParameterHandler": carries the stored stock into the stage
// and fills the head-up counts.
#include "engine/describe.h"

namespace state {

class GamePrameter : public engine::Component {
public:
    int NumBullet = 5;
    int BulletTogether = 1;
    int RocketSpeed = 15000;
    int Life = 1000;
    // Kept for the scenes; nothing reads them.
    int TotalBullet = 100, TotalScud = 100, TotalRocket = 100, Totaljoymissile = 100;
    int TankNumber = 23, TankSpeed = 6, TankFireTime = 5, HeliNumber = 20;

    void on_start();

    static void describe(engine::Describe<GamePrameter>& d);

private:
    // NumBullet, BulletTogether and RocketSpeed into the ChangeWeapon of "ChangeWeaponHandler".
    void configure_ChangeWeapon();
};

// A marker with no fields and no behaviour.
class PriceHolder : public engine::Component {};

}  // namespace state
