/*
 * Runs the rig in one late step that gathers the frame's settings first, then places the camera,
 * turns it and works out the landing dip. The start step resolves the player's components into
 * references, and each use tests them, so a missing one drops only its share of the motion. The
 * unsettled kick, the smoothing velocity and the landing clock carry over from frame to frame.
 */
#include "infantry/CameraKick.h"

#include "engine/animation/animation.h"
#include "engine/math.h"
#include "engine/render/scene/camera.h"
#include "engine/world.h"
#include "platform/fps_kit/FPSWalker.h"
#include "platform/fps_kit/IronSights.h"
#include "platform/fps_kit/PlayerWeapon.h"

namespace infantry {

void CameraKick::on_create() {
    myTransform = object().ref();
    // Taken at creation, so the first-second rule in `on_late_frame` counts from then and not from
    // the clock's zero.
    level_start_ = world().time().time();
}

// The player's pieces are looked up once its fields are set (a copy's fields come after
// its creation).
void CameraKick::on_start() {
    if (engine::Camera* cam = engine::Camera::main(world())) mainCameraTransform = cam->object().ref();
    if (engine::SceneObject* p = playerObj.get()) {
        playerObjTransform = p->ref();
        FPSWalkerComponent = p->get_component<platform::FPSWalker>();
        IronsightsComponent = p->get_component<platform::IronSights>();
        FPSPlayerComponent = p->get_component<platform::PlayerWeapon>();
        WorldRecenterComponent = p->get_component<platform::WorldRecenter>();
        // Starting both positions at the body keeps the first smoothed frame from gliding in from
        // the origin.
        tempLerpPos = targetPos = p->transform().position();
    }
}

void CameraKick::on_late_frame() {
    const engine::Time& t = world().time();
    const float dt = t.delta();
    // A paused or zero-length frame leaves the rig as it was. `follow` relies on this when it
    // divides by the time scale, and `follow` and `turn` both use `playerObj` without testing it
    // again.
    if (!(t.scale() > 0) || !(dt > 0) || !playerObj) return;
    auto* anim = get_component<engine::Animation>();
    // The rates keep the last value written to them, so without a playing clip they are cleared,
    // or `turn` would add the same kick every frame.
    if (!anim || !anim->is_playing()) CameraYawAmt = CameraPitchAmt = CameraRollAmt = 0;
    follow(dt, t.time());
    // At 60 frames a second, 32 takes out about 53% of the remaining kick each frame and 4 about
    // 7%, so kicks from the first second hardly show.
    returnSpeed = t.time() - level_start_ < 1 ? 32.0f : 4.0f;
    const platform::FPSWalker* walker = FPSWalkerComponent.get();
    if (const platform::IronSights* sights = IronsightsComponent.get())
        strafeRollAmt = walker && walker->sprintActive ? sights->sprintStrafeRoll : sights->walkStrafeRoll;
    turn(dt);
    landing(dt, t.time());
}

void CameraKick::follow(float dt, double now) {
    const engine::Transform& player = playerObj->transform();
    const platform::FPSWalker* walker = FPSWalkerComponent.get();
    const platform::WorldRecenter* recenter = WorldRecenterComponent.get();
    // With no recenter component the gap is made huge, which selects the smoothed branch at
    // ordinary time scales.
    const double since = recenter ? now - recenter->lastRecenterTime : 1e9;
    // The snap window grows as time slows: 0.3 at scale 1, 0.6 at scale 0.5.
    if (since < 0.3 / world().time().scale()) {
        tempLerpPos = targetPos = player.position();
    } else {
        // In its normal place the body is a root (or under the walker's main object); under
        // anything else it rides a carrier, and the camera keeps closer.
        const engine::SceneObject* normal = recenter && recenter->removePrefabRoot ? nullptr
                                            : walker                                ? walker->mainObj.get()
                                                                                    : nullptr;
        const float s = player.parent() == normal ? camSmoothSpeed : 0.025f;
        // The smoothing time itself moves by at most `dt` a frame, so stepping onto a carrier does
        // not jerk the view: 0.075 to 0.025 takes 0.05 seconds.
        lerpSpeedAmt = engine::move_towards(lerpSpeedAmt, s, dt);
        targetPos = player.position() + player.right() * (walker ? walker->leanPos : 0.0f);
        tempLerpPos = engine::smooth_damp(tempLerpPos, targetPos, dampVel, std::max(lerpSpeedAmt, 0.0001f), dt);
    }
    // The offsets are added after the smoothing, so they show at once; sideways follows the body,
    // up is the world's.
    transform().set_position(tempLerpPos + player.right() * dampOriginX + engine::Vec3(0, dampOriginY, 0));
}

void CameraKick::turn(float dt) {
    const platform::FPSWalker* walker = FPSWalkerComponent.get();
    kick_ = engine::slerp(kick_, engine::identity_rotation(), dt * returnSpeed);
    const float lean = walker ? walker->leanAmt : 0.0f;
    const float side = walker ? walker->inputX : 0.0f;
    // Lean and strafe are fed in at the same rate as `turn` settles the kick, so they level off
    // instead of growing: a steady lean of 1 holds the roll near -3 degrees, whatever
    // `returnSpeed` is.
    const float roll = CameraRollAmt * dt * 75 - 3 * lean * dt * returnSpeed - side * strafeRollAmt * dt * returnSpeed;
    kick_ = kick_ * engine::euler(CameraPitchAmt * dt * 75, CameraYawAmt * dt * 75, roll);
    const float pitch = walker ? walker->pitch : 0.0f;
    const float yaw = walker ? walker->yaw : playerObj->transform().euler_angles().y;
    // The walker's pitch is up-positive; a rotation about x is down-positive.
    transform().set_rotation(engine::euler(-pitch - bobAngles.x, yaw + bobAngles.y, -bobAngles.z) * kick_);
}

void CameraKick::landing(float dt, double now) {
    const platform::FPSWalker* walker = FPSWalkerComponent.get();
    // Measured before `landStartTime` can change below, so a new dip starts on the frame after
    // touchdown.
    landElapsedTime = static_cast<float>(now - landStartTime);
    if (walker && walker->fallingDistance < 1.25f && !walker->jumping) {
        // `landState` stays set until the body is off the ground with `landTime` already over, so
        // a quick second touchdown does not restart the dip.
        if (!landState) {
            landStartTime = now;
            landState = true;
        }
    } else if (landState && landElapsedTime >= landTime) {
        landState = false;
    }
    // Down for the first half and back up for the second: 20 a second for 0.175 seconds reaches
    // about -3.5. The reset to 0 drops what uneven frames leave over.
    if (landElapsedTime < landTime) landValue += (landElapsedTime < landTime * 0.5f ? -landAmt : landAmt) * dt;
    else landValue = 0;
    const platform::PlayerWeapon* weapon = FPSPlayerComponent.get();
    // At the bottom of the dip, -3.5 / 96 is about -0.036 units, and half that when zoomed.
    gunDown = landValue / (weapon && weapon->zoomed ? 192.0f : 96.0f);
    if (platform::IronSights* sights = IronsightsComponent.get()) sights->jumpAmt = gunDown;
}

// `kick_` and `level_start_` are not listed: they are the rig's own running state.
void CameraKick::describe(engine::Describe<CameraKick>& d) {
    d.field("gun", &CameraKick::gun)
        .field("playerObj", &CameraKick::playerObj)
        .field("weaponObj", &CameraKick::weaponObj)
        .field("myTransform", &CameraKick::myTransform)
        .field("FPSWalkerComponent", &CameraKick::FPSWalkerComponent)
        .field("IronsightsComponent", &CameraKick::IronsightsComponent)
        .field("FPSPlayerComponent", &CameraKick::FPSPlayerComponent)
        .field("WorldRecenterComponent", &CameraKick::WorldRecenterComponent)
        .field("CameraYawAmt", &CameraKick::CameraYawAmt)
        .field("CameraPitchAmt", &CameraKick::CameraPitchAmt)
        .field("CameraRollAmt", &CameraKick::CameraRollAmt)
        .field("bobAngles", &CameraKick::bobAngles)
        .field("returnSpeed", &CameraKick::returnSpeed)
        .field("landState", &CameraKick::landState)
        .field("landStartTime", &CameraKick::landStartTime)
        .field("landElapsedTime", &CameraKick::landElapsedTime)
        .field("landTime", &CameraKick::landTime)
        .field("landAmt", &CameraKick::landAmt)
        .field("landValue", &CameraKick::landValue)
        .field("gunDown", &CameraKick::gunDown)
        .field("dampOriginX", &CameraKick::dampOriginX)
        .field("dampOriginY", &CameraKick::dampOriginY)
        .field("tempLerpPos", &CameraKick::tempLerpPos)
        .field("dampVel", &CameraKick::dampVel)
        .field("camSmoothSpeed", &CameraKick::camSmoothSpeed)
        .field("lerpSpeedAmt", &CameraKick::lerpSpeedAmt)
        .field("playerObjTransform", &CameraKick::playerObjTransform)
        .field("mainCameraTransform", &CameraKick::mainCameraTransform)
        .field("leanState", &CameraKick::leanState)
        .field("targetPos", &CameraKick::targetPos)
        .field("strafeRollAmt", &CameraKick::strafeRollAmt);
}

}  // namespace infantry
