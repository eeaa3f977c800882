#pragma once
// Shakes the main camera (or `camTransform`) around its resting place: a jump to a
// random point within `shakeAmount` every 0.05 s until the duration is used up.
#include "engine/describe.h"
#include "engine/world.h"

namespace controls {

class CameraShake : public engine::Component {
public:
    static constexpr float kJumpInterval = 0.05f;

    engine::Ref<engine::SceneObject> camTransform;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1;
    engine::Vec3 originalPos{0.0f};
    float t = 0;  // seconds since the last jump
    float shakeDuration = 0;
    bool isShaking = false;

    // Restarts the shake; an amount of 0 or less keeps the previous one.
    void StartShake(float duration, float amount);

    void on_start();
    void on_frame();
    static void describe(engine::Describe<CameraShake>& d);
};

// StartShake on the CameraShake of the object tagged "MainCamera", if there is one
// (the long-range warhead's impact calls it with 1.5, 5).
void start_camera_shake(engine::World& world, float duration, float amount);

}  // namespace controls
