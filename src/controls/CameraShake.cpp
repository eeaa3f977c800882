/*
 * Moves the camera by writing its local position. on_start stores the resting place, StartShake
 * sets the duration and strength, and on_frame jumps about that place until the duration runs out,
 * then puts the camera back.
 */
#include "controls/CameraShake.h"

#include "engine/render/scene/camera.h"

namespace controls {

void CameraShake::on_start() {
    if (!camTransform)
        if (engine::Camera* main = engine::Camera::main(world())) camTransform = &main->object();
    if (engine::SceneObject* o = camTransform.get()) originalPos = o->transform().local_position();
}

void CameraShake::StartShake(float duration, float amount) {
    shakeDuration = duration;
    // The amount is kept after the shake, so a later call with 0 repeats the last strength.
    if (amount > 0) shakeAmount = amount;
    isShaking = true;
}

void CameraShake::on_frame() {
    if (!isShaking) return;
    engine::SceneObject* o = camTransform.get();
    if (shakeDuration <= 0) {
        shakeDuration = 0;
        if (o) o->transform().set_local_position(originalPos);
        isShaking = false;
        return;
    }
    const float dt = world().time().delta();
    t += dt;
    if (t >= kJumpInterval) {
        // Measured from originalPos and not from the current place, so the jumps do not add up to
        // a drift.
        if (o) o->transform().set_local_position(originalPos + world().random().inside_unit_sphere() * shakeAmount);
        t = 0;
    }
    // decreaseFactor shortens the shake: with 2, a duration of 1.5 is used up in 0.75 s.
    shakeDuration -= dt * decreaseFactor;
}

void CameraShake::describe(engine::Describe<CameraShake>& d) {
    d.field("camTransform", &CameraShake::camTransform)
        .field("shakeAmount", &CameraShake::shakeAmount)
        .field("decreaseFactor", &CameraShake::decreaseFactor)
        .field("originalPos", &CameraShake::originalPos)
        .field("t", &CameraShake::t)
        .field("shakeDuration", &CameraShake::shakeDuration)
        .field("isShaking", &CameraShake::isShaking);
}

void start_camera_shake(engine::World& world, float duration, float amount) {
    engine::SceneObject* o = world.find_with_tag("MainCamera");
    if (auto* shake = o ? o->get_component<CameraShake>() : nullptr) shake->StartShake(duration, amount);
}

}  // namespace controls
