#pragma once
// The first-person kit's soldier gun: "Fire" starts a burst of bullet copies aimed at where
// the soldier last saw the player, each off by a random error on every axis.
#include "engine/audio/clip_field.h"
#include "engine/describe.h"

namespace platform {

class NPCWeapon : public engine::Component {
public:
    engine::Ref<engine::SceneObject> bulletPrefab;  // a fast body tagged "Bullet"
    engine::Ref<engine::SceneObject> muzzle;        // where bullets leave (none: this object, 1.4 up)
    int burstShots = 3;
    float fireRate = 0.12f;    // seconds between the shots of a burst
    float inaccuracy = 0.6f;   // units of error per axis at the aim point, at most
    float bulletSpeed = 90;    // units/s
    float damage = 4;          // hit points per bullet
    engine::ClipRef fireSound;
    bool firing = false;       // a burst is on

    void Fire();

    static void describe(engine::Describe<NPCWeapon>& d);

private:
    engine::Routine burst();
    void shoot_one();
};

}  // namespace platform
