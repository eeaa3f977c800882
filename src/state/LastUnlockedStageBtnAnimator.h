#pragma once
// Pulses the button of the highest open stage of the 28-stage list.
#include <string>

#include "engine/describe.h"

namespace state {

class LastUnlockedStageBtnAnimator : public engine::Component {
public:
    std::string prefix = "BtnStage";
    int minStage = 1;
    int maxStage = 28;
    float multiplier = 1.15f;
    float timeToPeak = 1.0f / 6;
    float timeToBack = 1.0f / 6;
    bool loop = true;
    engine::RoutineHandle animCo;
    engine::Ref<engine::SceneObject> activeBtnTr;

    void AnimateLastUnlocked();
    int GetLastUnlockedStage() const;

    static void describe(engine::Describe<LastUnlockedStageBtnAnimator>& d);

private:
    engine::Routine pulse(engine::Ref<engine::SceneObject> button);
    // The button's scale before its first pulse: pressing again must not grow it.
    engine::Vec3 base_scale_{1.0f};
};

}  // namespace state
