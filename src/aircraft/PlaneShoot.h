#pragma once
// An attack jet's weapon release: while ready, a ray along the nose up to `checkDistance`
// that meets the terrain fires `missile` from `firePoint`, then the jet waits 5 seconds.
// Nothing is fired at 50 units of height or below. T fires at once (a test key).
#include "engine/describe.h"

namespace aircraft {

class PlaneShoot : public engine::Component {
public:
    static constexpr float kMinHeight = 50;
    static constexpr float kShotSpeed = 1000;   // units a second
    static constexpr float kShotLifetime = 10;  // seconds
    static constexpr float kCooldown = 5;       // seconds

    float checkDistance = 1500;  // units
    engine::Ref<engine::SceneObject> missile;    // template
    engine::Ref<engine::SceneObject> firePoint;
    bool canShoot = true;
    engine::Vec3 hitpoint{0.0f};

    void on_frame();
    void Shoot();
    static void describe(engine::Describe<PlaneShoot>& d);

private:
    engine::Routine cool_down();
};

}  // namespace aircraft
