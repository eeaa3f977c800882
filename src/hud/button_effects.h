#pragma once
// Menu button effects: a brightness pulse, and a soft grow-and-back when pressed. Both run
// on scaled time, so they rest while the game is paused.
#include <string>

#include "engine/animation/animator.h"
#include "engine/describe.h"
#include "engine/ui/graphics.h"
#include "engine/ui/pointer_event.h"

namespace hud {

// Brightens its graphic by a triangle wave from 0 to `maxGlow` and back, `pulseSpeed` / 2
// times a second.
class ButtonGlowPulse : public engine::Component {
public:
    float pulseSpeed = 6;
    float maxGlow = 0.35f;
    engine::Color baseColor;      // the graphic's own colour, taken at creation
    engine::Ref<engine::Graphic> graphic;  // on the same object
    engine::Color originalColor;  // likewise; its alpha is kept

    void on_create();
    void on_frame();
    static void describe(engine::Describe<ButtonGlowPulse>& d) {
        d.field("pulseSpeed", &ButtonGlowPulse::pulseSpeed)
            .field("maxGlow", &ButtonGlowPulse::maxGlow)
            .field("baseColor", &ButtonGlowPulse::baseColor)
            .field("graphic", &ButtonGlowPulse::graphic)
            .field("originalColor", &ButtonGlowPulse::originalColor);
    }
};

// Play() (and a press on the object) grows it to `multiplier` times in `timeToPeak` and
// back in `timeToBack`, eased by a smooth step. It always rests at the scale it had when
// it was created, so quick presses never leave it larger.
class SoftScalePressRepeat : public engine::Component {
public:
    float multiplier = 1.15f;
    float timeToPeak = 1.0f / 6, timeToBack = 1.0f / 6;  // seconds
    engine::Vec3 initialScale{1};  // the rest scale, recorded at creation
    float t = 0;                   // seconds into the press
    bool playing = false;

    void on_create() { initialScale = transform().local_scale(); }
    void on_frame();
    void on_pointer_down(const engine::PointerEvent&) { Play(); }
    void Play();
    static void describe(engine::Describe<SoftScalePressRepeat>& d) {
        d.field("multiplier", &SoftScalePressRepeat::multiplier)
            .field("timeToPeak", &SoftScalePressRepeat::timeToPeak)
            .field("timeToBack", &SoftScalePressRepeat::timeToBack)
            .op("Play", &SoftScalePressRepeat::Play);
    }
};

// Play() (and a press on the object) fires the trigger `triggerName` of its animator,
// the one on its own object when none is set.
class ButtonPressAnimator : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    std::string triggerName = "OnPress";

    void on_pointer_down(const engine::PointerEvent&) { Play(); }
    void Play();
    static void describe(engine::Describe<ButtonPressAnimator>& d) {
        d.field("animator", &ButtonPressAnimator::animator)
            .field("triggerName", &ButtonPressAnimator::triggerName)
            .op("Play", &ButtonPressAnimator::Play);
    }
};

}  // namespace hud
