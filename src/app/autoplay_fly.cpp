#include "app/autoplay_fly.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "controls/MouseLook_Ov.h"
#include "engine/math.h"
#include "engine/ui/selectables.h"
#include "engine/world.h"

namespace app {

namespace {

constexpr double kPressEvery = 0.4;   // seconds: time for a press to show in the motion
constexpr float kStillUnits = 1e-4f;  // height change of a frame that counts as none
constexpr float kMarginDegrees = 2;   // inside the range, so the target stays in it a while
// Metres: a target nearer than this is chased before any farther one. That keeps the aim on
// the basin the aircraft circles, where the rocket helicopters and gunships that fire at it
// fly; the helicopters looping the far sides of the ridges, where a round must meet a
// crossing target within a fraction of a degree, wait until no near one is left.
constexpr float kNearMetres = 200;

engine::Button* button_named(engine::World& w, const char* name) {
    engine::SceneObject* o = w.find(name);
    return o ? o->get_component<engine::Button>() : nullptr;
}

}  // namespace

FlyAutoplay::FlyAutoplay(engine::World& world, PlayInput how) : world_(world), aim_(world, how) {
    if (engine::SceneObject* v = world.find("ShooterTankPowerFire")) {
        vehicle_ = v;
        last_height_ = v->transform().position().y;
        std::vector<controls::MouseLook_Ov*> looks;
        v->get_components_in_children(looks);
        for (controls::MouseLook_Ov* l : looks)
            if (l->axes == controls::RotationAxes::MouseY) gun_ = l;
    }
    up_ = button_named(world, "Btn_UP_Altitude");
    down_ = button_named(world, "Btn_Down_Altitude");
}

// The target's elevation seen from the aircraft against the gun's pitch range.
int FlyAutoplay::wanted_motion() const {
    const engine::SceneObject* v = vehicle_.get();
    const engine::SceneObject* t = aim_.target();
    const controls::MouseLook_Ov* gun = gun_.get();
    if (!v || !t || !gun) return 0;
    const engine::Vec3 d = t->transform().position() - v->transform().position();
    const float elevation = std::atan2(d.y, std::hypot(d.x, d.z)) * engine::kRad2Deg;
    if (elevation > gun->maximumY - kMarginDegrees) return 1;
    if (elevation < gun->minimumY + kMarginDegrees) return -1;
    return 0;
}

void FlyAutoplay::watch_motion() {
    const engine::SceneObject* v = vehicle_.get();
    if (!v) return;
    const float h = v->transform().position().y;
    motion_ = h > last_height_ + kStillUnits ? 1 : h < last_height_ - kStillUnits ? -1 : 0;
    last_height_ = h;
}

void FlyAutoplay::before_frame() {
    watch_motion();
    const double now = world_.time().time();
    // A press that has had its time and moves nothing met a limit: not that way again for now.
    if (now >= next_press_ && pressed_ != 0 && motion_ != pressed_) blocked_ = pressed_;
    const int want = wanted_motion();
    engine::Button* button = want > 0 ? up_.get() : want < 0 ? down_.get() : nullptr;
    if (button && motion_ != want && want != blocked_ && now >= next_press_ && aim_.decided_at() < 0 &&
        button->is_interactable() && button->object().active_in_hierarchy()) {
        aim_.press(*button);
        pressed_ = want;
        blocked_ = 0;
        next_press_ = now + kPressEvery;
        ++(want > 0 ? climbs_ : descents_);
    }
    aim_.set_reach(kNearMetres);
    if (!aim_.target_in_reach()) aim_.set_reach(engine::kInfinity);
    aim_.before_frame();
}

void FlyAutoplay::print_outcome() const {
    aim_.print_outcome();
    std::printf("altitude presses: %d climb, %d descend\n", climbs_, descents_);
}

}  // namespace app
