#pragma once
// The on-foot camera rig: after every per-frame step it follows the player's body with
// smoothing (snapping after a world recenter, quicker on a moving carrier), leans with it,
// turns the view to the walker's look plus the kicks a clip on the rig animates, rolls when
// strafing, and dips the gun for a moment on landing.
#include "engine/describe.h"

namespace platform {
class FPSWalker;
class IronSights;
class PlayerWeapon;
class WorldRecenter;
}  // namespace platform

namespace infantry {

class CameraKick : public engine::Component {
public:
    engine::Ref<engine::SceneObject> gun;
    engine::Ref<engine::SceneObject> playerObj;  // the player's body
    engine::Ref<engine::SceneObject> weaponObj;
    engine::Ref<engine::SceneObject> myTransform;
    engine::Ref<platform::FPSWalker> FPSWalkerComponent;
    engine::Ref<platform::IronSights> IronsightsComponent;
    engine::Ref<platform::PlayerWeapon> FPSPlayerComponent;
    engine::Ref<platform::WorldRecenter> WorldRecenterComponent;
    float CameraYawAmt = 0;    // kick rates, animated by the rig's clip
    float CameraPitchAmt = 0;
    float CameraRollAmt = 0;
    engine::Vec3 bobAngles{0, 0, 0};  // degrees
    float returnSpeed = 4;     // how fast kicks settle, per second
    bool landState = false;
    double landStartTime = 0;  // scaled seconds
    float landElapsedTime = 0;
    float landTime = 0.35f;    // seconds of the landing dip
    float landAmt = 20;        // dip rate
    float landValue = 0;
    float gunDown = 0;         // units the gun drops
    float dampOriginX = 0;     // camera offset sideways, units
    float dampOriginY = 0;     // camera offset up, units
    engine::Vec3 tempLerpPos{0, 0, 0};
    engine::Vec3 dampVel{0, 0, 0};
    float camSmoothSpeed = 0.075f;  // seconds
    float lerpSpeedAmt = 0.075f;    // the smoothing time now, seconds
    engine::Ref<engine::SceneObject> playerObjTransform;
    engine::Ref<engine::SceneObject> mainCameraTransform;
    bool leanState = false;  // kept for the scenes; nothing reads it
    engine::Vec3 targetPos{0, 0, 0};
    float strafeRollAmt = 0;

    void on_create();
    void on_start();
    void on_late_frame();

    static void describe(engine::Describe<CameraKick>& d);

private:
    void follow(float dt, double now);
    void turn(float dt);
    void landing(float dt, double now);
    engine::Quat kick_{1, 0, 0, 0};  // the kicks not yet settled
    double level_start_ = 0;
};

}  // namespace infantry
