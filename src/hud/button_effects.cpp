/*
 * Drives three independent button effects: a colour pulse computed from world time, a scale
 * animation advanced by frame time, and an animator trigger. The first two compute each frame from
 * a recorded rest value, so nothing builds up from frame to frame.
 */
#include "hud/button_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace hud {

void ButtonGlowPulse::on_create() {
    if (!graphic) graphic = engine::Ref<engine::Graphic>(get_component<engine::Graphic>());
    if (engine::Graphic* g = graphic.get()) originalColor = baseColor = g->color;
}

void ButtonGlowPulse::on_frame() {
    engine::Graphic* g = graphic.get();
    if (!g) return;
    // At x = 0.5 the glow is half of maxGlow, at 1 all of it, and at 2 it wraps to none. fmod
    // keeps the sign of its input, so a negative pulseSpeed needs the + 2 below.
    const double x = std::fmod(world().time().time() * static_cast<double>(pulseSpeed), 2.0);
    const float glow = maxGlow * static_cast<float>(1 - std::abs((x < 0 ? x + 2 : x) - 1));
    g->color = {baseColor.r + glow, baseColor.g + glow, baseColor.b + glow, originalColor.a};
}

// The press starts from the rest scale: taking the present (enlarged) scale would let
// quick presses grow the button for good.
void SoftScalePressRepeat::Play() {
    t = 0;
    playing = true;
}

void SoftScalePressRepeat::on_frame() {
    if (!playing) return;
    t += world().time().delta();
    if (t >= timeToPeak + timeToBack) {
        // Sets the exact rest scale, as the last eased step may stop short of it.
        transform().set_local_scale(initialScale);
        playing = false;
        return;
    }
    const engine::Vec3 peak = initialScale * multiplier;
    // Slope is zero at both ends, so growing turns into shrinking without a jerk; u = 0.5 gives
    // 0.5, a scale of 1.075 for multiplier 1.15.
    auto ease = [](float u) { return u * u * (3 - 2 * u); };
    if (t < timeToPeak) {
        const float u = std::clamp(t / std::max(timeToPeak, 0.0001f), 0.0f, 1.0f);
        transform().set_local_scale(initialScale + (peak - initialScale) * ease(u));
    } else {
        const float u = std::clamp((t - timeToPeak) / std::max(timeToBack, 0.0001f), 0.0f, 1.0f);
        transform().set_local_scale(peak + (initialScale - peak) * ease(u));
    }
}

void ButtonPressAnimator::Play() {
    if (!animator) animator = engine::Ref<engine::Animator>(get_component<engine::Animator>());
    if (engine::Animator* a = animator.get()) a->set_trigger(triggerName);
}

}  // namespace hud
