#pragma once
// A helicopter's anti-missile gun: while a missile flies at the helicopter it fires bursts
// of bullets at it from the muzzle, each bullet aimed with some scatter, with a rest
// between bursts. The player's launcher names the missile when it fires at a helicopter.
#include "engine/describe.h"

namespace aircraft {

class HeliDefence : public engine::Component {
public:
    engine::Ref<engine::SceneObject> TargetMissile;   // the incoming missile
    engine::Ref<engine::SceneObject> Bullet;          // template
    engine::Ref<engine::SceneObject> TirBarPosition;  // the muzzle
    int BulletSpeed = 0;                              // units per second
    float inaccuracy = 0;                             // units of scatter on each axis
    float FireRate = 0.1f;                            // seconds between shots
    float RestTime = 2;                               // seconds between bursts
    int NumberOfBullet = 10;                          // a burst is this many shots + 1
    engine::Vec3 dir{0.0f};                           // the last shot's aim
    int bulletctr = 0;                                // shots of this burst
    float t = 0;                                      // seconds since the last shot
    float trest = 0;                                  // seconds rested

    static constexpr float kBulletLifetime = 3;
    static constexpr float kMuzzleClearance = 3;  // units ahead of the muzzle a bullet appears

    void on_start();
    void on_frame();
    static void describe(engine::Describe<HeliDefence>& d);

private:
    void fire_one(const engine::SceneObject& missile);
};

}  // namespace aircraft
