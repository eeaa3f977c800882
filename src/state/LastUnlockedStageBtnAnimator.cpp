/*
 * Finds the highest open stage and swells its button up and back. AnimateLastUnlocked first ends
 * the running pulse and restores the old button's scale, and only then records the scale that the
 * new pulse works from. That order keeps repeated presses from building on a half-grown button.
 */
#include "state/LastUnlockedStageBtnAnimator.h"

#include <algorithm>

#include "engine/world.h"
#include "state/keys.h"

namespace state {

int LastUnlockedStageBtnAnimator::GetLastUnlockedStage() const {
    const engine::Store& store = world().store();
    int last = -1;
    for (int n = minStage; n <= maxStage && n >= minStage; ++n) {
        // A stage with no stored entry counts as locked. The scan does not stop at a gap: with 1,
        // 2 and 4 open the result is 4, and with none open it is -1.
        if (store.get_string(keys::stage(n), keys::Locked) != keys::Locked) last = n;
        if (n == maxStage) break;  // maxStage may be INT_MAX
    }
    return last;
}

void LastUnlockedStageBtnAnimator::AnimateLastUnlocked() {
    int n = GetLastUnlockedStage();
    if (n < minStage) return;
    engine::SceneObject* button = world().find(prefix + std::to_string(n));
    if (!button) return;
    stop_routine(animCo);
    // For the same button the recorded scale is kept. Taking the current one in mid-pulse, say
    // 1.1, would raise the next peak from 1.15 to 1.265.
    if (engine::SceneObject* previous = activeBtnTr.get()) {
        previous->transform().set_local_scale(base_scale_);  // leave the old button as it was
        if (previous != button) base_scale_ = button->transform().local_scale();
    } else {
        base_scale_ = button->transform().local_scale();
    }
    activeBtnTr = button;
    animCo = start_routine(pulse(button));
}

// One routine, no child phases: stopping it must stop every write to the scale.
engine::Routine LastUnlockedStageBtnAnimator::pulse(engine::Ref<engine::SceneObject> button) {
    const engine::Vec3 base = base_scale_;
    const engine::Vec3 peak = base * multiplier;
    do {
        for (int leg = 0; leg < 2; ++leg) {
            const engine::Vec3 from = leg == 0 ? base : peak;
            const engine::Vec3 to = leg == 0 ? peak : base;
            const float duration = leg == 0 ? timeToPeak : timeToBack;
            float t = 0;
            while (true) {
                // The button is looked up after every wait, because it may be removed while the
                // routine sleeps.
                engine::SceneObject* b = button.get();
                if (!b) co_return;
                t += world().time().delta();
                // The lower bound on duration avoids dividing by zero when a leg's time is set to
                // 0.
                float u = std::clamp(t / std::max(duration, 0.0001f), 0.0f, 1.0f);
                // Eases in and out: u = 0.25 gives about 0.16, u = 0.5 gives 0.5, and the speed is
                // zero at both ends.
                float e = u * u * (3 - 2 * u);
                b->transform().set_local_scale(from + (to - from) * e);
                if (t >= duration) break;
                co_await engine::next_frame();
            }
        }
        engine::SceneObject* b = button.get();
        if (!b) co_return;
        b->transform().set_local_scale(base);
        // With both leg times at 0 neither leg waits, so this wait is what keeps the loop from
        // spinning inside one frame.
        if (loop) co_await engine::next_frame();
    } while (loop);
}

void LastUnlockedStageBtnAnimator::describe(engine::Describe<LastUnlockedStageBtnAnimator>& d) {
    d.field("prefix", &LastUnlockedStageBtnAnimator::prefix)
        .field("minStage", &LastUnlockedStageBtnAnimator::minStage)
        .field("maxStage", &LastUnlockedStageBtnAnimator::maxStage)
        .field("multiplier", &LastUnlockedStageBtnAnimator::multiplier)
        .field("timeToPeak", &LastUnlockedStageBtnAnimator::timeToPeak)
        .field("timeToBack", &LastUnlockedStageBtnAnimator::timeToBack)
        .field("loop", &LastUnlockedStageBtnAnimator::loop)
        .field("activeBtnTr", &LastUnlockedStageBtnAnimator::activeBtnTr)
        .op("AnimateLastUnlocked", &LastUnlockedStageBtnAnimator::AnimateLastUnlocked);
}

}  // namespace state
