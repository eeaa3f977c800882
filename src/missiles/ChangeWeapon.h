#pragma once
// The weapon selector on "ChangeWeaponHandler": each button spends one unit of a stored
// stock and configures the player's launcher for gun bursts, rockets or drones, or starts
// a Scud launch.
#include "engine/audio/clip_field.h"
#include "engine/describe.h"

namespace missiles {

class TankRocketLauncher_Ov;

class ChangeWeapon : public engine::Component {
public:
    int NumBullet = 5;
    int BulletTogether = 1;
    int RocketSpeed = 10000;
    engine::Ref<engine::SceneObject> bullet;
    engine::Ref<engine::SceneObject> rocket;
    engine::Ref<engine::SceneObject> joystickmissile;
    engine::ClipRef BulletSound;
    bool finish = true;  // the gun button is accepted only while true
    int CameraDepthForJoystickMissile = 1;

    void on_frame();

    void Mohemat_bullet();
    void Mohemat_rocket();
    void Mohemat_joystickmissile();
    void Mohemat_Scud();

    static void describe(engine::Describe<ChangeWeapon>& d);

private:
    TankRocketLauncher_Ov* launcher();
    engine::Ref<TankRocketLauncher_Ov> launcher_;  // found once, again only when it is gone
};

}  // namespace missiles
