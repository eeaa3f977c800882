#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "controls/JoystickCircle.h"
#include "damage/EnemyHealth.h"
#include "engine/input/input.h"
#include "engine/math.h"
#include "engine/render/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectables.h"
#include "engine/world.h"
#include "shared/counter_text.h"
#include "mission/stage.h"
#include "missiles/ChangeWeapon.h"
#include "missiles/TargetLock.h"
#include "missiles/newHomingKheibarShekan.h"

namespace app {

namespace {

constexpr double kShotInterval = 0.6;  // seconds between presses, as a quick thumb would
constexpr double kReportEvery = 10;
constexpr double kGiveUpSeconds = 15;  // a target not destroyed by then is left for later
constexpr float kHitRadius = 0.8f;     // metres around a target's centre that a round must pass
constexpr float kMinTolerance = 0.25f;  // degrees, for the farthest targets
constexpr float kKheibarTolerance = 2;  // degrees: it homes on the lock by itself
constexpr float kGunSpeed = 3000;       // metres a second: the gun's launch force sets it
constexpr float kMetresPerDegree = 5;   // picking: 5 m nearer is worth a degree more turning
constexpr float kSettledDegrees = 0.05f;
constexpr float kStillDegreesPerSecond = 0.2f;
constexpr double kVelocityWindow = 0.1;  // seconds

struct WeaponKeys {
    const char* button;
    const char* counter;
    const char* name;
};
constexpr WeaponKeys kWeaponKeys[] = {{"Btn_Kheibar", "Kheibar_number", "kheibar"},
                                      {"Btn_Rocket", "Rocket_number", "rockets"},
                                      {"Btn_Gun", "Bullet_number", "gun"}};

engine::Input& input_of(engine::World& world) {
    engine::Input* input = world.service<engine::Input>();
    if (!input) throw std::runtime_error("the autoplay needs the engine's input");
    return *input;
}

}  // namespace

Autoplay::Autoplay(engine::World& world, PlayInput how)
    : world_(world), input_(input_of(world)), hands_(input_, how), stage_(world.scene_name()) {
    find_controls();
    targets_at_start_ = live_targets();
    std::printf("autoplay: %s, %d targets\n", stage_.c_str(), targets_at_start_);
}

void Autoplay::find_controls() {
    std::vector<controls::JoystickCircle*> sticks;
    world_.find_components(sticks);
    if (!sticks.empty()) stick_ = sticks.front();
    std::vector<missiles::TargetLock*> locks;
    world_.find_components(locks);
    if (!locks.empty()) lock_ = locks.front();
    const missiles::TargetLock* lock = lock_.get();
    if (const engine::Camera* cam = lock ? lock->cam.get() : nullptr) eye_ = &cam->object();
    if (!eye_) eye_ = world_.find_with_tag("MainCamera");
    launcher_ = world_.find_with_tag("MohematTag");
    if (engine::SceneObject* handler = world_.find("ChangeWeaponHandler"))
        selector_ = handler->get_component<missiles::ChangeWeapon>();
    for (int i = 0; i < kWeapons; ++i) {
        if (engine::SceneObject* button = world_.find(kWeaponKeys[i].button))
            buttons_[i] = button->get_component<engine::Button>();
        counters_[i] = world_.find(kWeaponKeys[i].counter);
    }
}

bool Autoplay::is_target(const damage::EnemyHealth& h) const {
    return !h.dead() && h.object().compare_tag("Enemy");
}

int Autoplay::live_targets() {
    healths_.clear();
    world_.find_components(healths_);
    int n = 0;
    for (const damage::EnemyHealth* h : healths_) n += is_target(*h);
    return n;
}

// Turning costs a degree per degree, distance a degree per kMetresPerDegree.
float Autoplay::pick_cost(const engine::SceneObject& eye, const engine::SceneObject& target) {
    const engine::Vec3 p = target.transform().position();
    return aim_error(eye.transform(), p).size() + glm::length(p - eye.transform().position()) / kMetresPerDegree;
}

// The nearest target in front. One given up on is taken only when nothing else is left.
void Autoplay::choose_target(const engine::SceneObject& eye) {
    engine::SceneObject* best = nullptr;
    float best_cost = engine::kInfinity;
    for (damage::EnemyHealth* h : healths_) {
        if (!is_target(*h)) continue;
        engine::SceneObject& o = h->object();
        const float cost = pick_cost(eye, o) + (&o == given_up_.get()) * 1000;
        if (cost < best_cost) {
            best_cost = cost;
            best = &o;
        }
    }
    if (best)
        follow(*best);
    else
        target_.reset();
}

void Autoplay::follow(engine::SceneObject& target) {
    target_ = &target;
    chased_since_ = world_.time().time();
    tracking_ = false;
    velocity_ = engine::Vec3(0.0f);
}

void Autoplay::track_target() {
    const engine::SceneObject* eye = eye_.get();
    if (!eye) return;
    engine::SceneObject* t = target_.get();
    const double now = world_.time().time();
    if (t && !damage::living_health(t)) t = nullptr;
    if (t && now - chased_since_ > kGiveUpSeconds) {
        given_up_ = target_;
        t = nullptr;
    }
    // The lock settled on another target that costs less by the same measure (a jet or a
    // far helicopter crossing the centre does not): that one is the easier shot, unless it
    // is the one just given up on (the view still points at it when it is left).
    const missiles::TargetLock* lock = lock_.get();
    engine::SceneObject* held = lock ? lock->target_to_be_destroyed.get() : nullptr;
    if (t && held && held != t && held != given_up_.get() && held->compare_tag("Enemy") &&
        damage::living_health(held) && pick_cost(*eye, *held) < pick_cost(*eye, *t))
        follow(*held);
    else if (!t)
        choose_target(*eye);
    t = target_.get();
    if (!t) return;
    // The target's motion over a short window: positions change only on physics steps,
    // which frames do not match one for one.
    const engine::Vec3 p = t->transform().position();
    if (!tracking_) {
        sample_position_ = p;
        sample_time_ = now;
        tracking_ = true;
    } else if (now - sample_time_ >= kVelocityWindow) {
        velocity_ = (p - sample_position_) / static_cast<float>(now - sample_time_);
        sample_position_ = p;
        sample_time_ = now;
    }
}

bool Autoplay::locked_on(const engine::SceneObject& target) const {
    const missiles::TargetLock* lock = lock_.get();
    return lock && lock->is_active_and_enabled() && lock->target_to_be_destroyed.get() == &target &&
           damage::living_health(lock->target_to_be_destroyed.get());
}

// The first weapon whose button takes a press (not greyed out while its ring refills)
// and that has stock: rockets, then Kheibar at targets on the ground (it dives at the
// ground under anything flying high), then the gun, whose rounds do little.
bool Autoplay::pick_weapon(const engine::SceneObject& target, Weapon& out) const {
    const bool high = target.transform().position().y > missiles::newHomingKheibarShekan::kHighTarget;
    for (const Weapon w : {Weapon::Rocket, Weapon::Kheibar, Weapon::Gun}) {
        if (w == Weapon::Kheibar && high) continue;
        const int i = static_cast<int>(w);
        const engine::Button* button = buttons_[i].get();
        if (!button || !button->is_interactable() || !button->object().active_in_hierarchy()) continue;
        const std::optional<int> stock = shared::read_counter(counters_[i].get());
        if (stock && *stock > 0) {
            out = w;
            return true;
        }
    }
    return false;
}

// A rocket leaves with the push of one physics step of the launcher's force per unit mass
// (without the selector no rocket leaves at all).
float Autoplay::round_speed(Weapon w) const {
    if (w == Weapon::Gun) return kGunSpeed;
    const missiles::ChangeWeapon* selector = selector_.get();
    return selector ? static_cast<float>(selector->RocketSpeed) * engine::Time::physics_step : 0.0f;
}

// At the target itself until the lock holds it; then, for rounds that fly straight, where
// the round will meet it.
engine::Vec3 Autoplay::aim_point(const engine::SceneObject& target, Weapon w) const {
    const engine::Vec3 p = target.transform().position();
    if (w == Weapon::Kheibar || !locked_on(target)) return p;
    const engine::SceneObject* from = launcher_ ? launcher_.get() : eye_.get();
    return lead_point(from->transform().position(), p, velocity_, round_speed(w));
}

void Autoplay::steer(const engine::SceneObject& eye, engine::Vec3 aim, AimError error, AimError drift) {
    // On a still target there is nothing left to correct: the finger comes off.
    if (error.size() < kSettledDegrees && drift.size() < kStillDegreesPerSecond) {
        hands_.let_go();
        return;
    }
    const controls::JoystickCircle& stick = *stick_;
    const engine::SceneObject* yaw = stick.RotateXobject.get();
    const engine::SceneObject* pitch = stick.RotateYobject.get();
    if (!yaw || !pitch) return;  // a joystick without carriers turns nothing
    const Stick s = stick_on_screen(input_.screen_width(), input_.screen_height(), stick.zoom_factor);
    const StickResponse r = stick_response(eye.transform(), aim, yaw->transform(), pitch->transform());
    hands_.steer(s.base, knob_offset(error, drift, world_.time().delta(), s, r));
}

void Autoplay::fire(Weapon w) {
    if (!hands_.taps_while_holding() && hands_.holding()) {
        hands_.let_go();  // the one pointer is needed on the button: it goes there next
        committed_ = true;
        return;
    }
    committed_ = false;
    const auto* rect = buttons_[static_cast<int>(w)]->object().get_component<engine::RectTransform>();
    if (!rect || !hands_.tap(rect->world_rect().center())) return;
    ++stats_.shots[static_cast<int>(w)];
    next_shot_ = world_.time().time() + kShotInterval;
}

void Autoplay::press(engine::Button& button) { pressing_ = &button; }

// True while the asked press holds the hands this frame.
bool Autoplay::tap_pressed() {
    engine::Button* button = pressing_.get();
    if (!button) return false;
    if (!hands_.taps_while_holding() && hands_.holding()) {
        hands_.let_go();  // the one pointer goes to the button next frame
        return true;
    }
    const auto* rect = button->object().get_component<engine::RectTransform>();
    if (!rect || hands_.tap(rect->world_rect().center())) pressing_.reset();
    return rect && !hands_.taps_while_holding();
}

void Autoplay::before_frame() {
    if (finished_) return;
    hands_.new_frame();
    if (tap_pressed()) return;
    live_targets();
    track_target();
    const engine::SceneObject* eye = eye_.get();
    const engine::SceneObject* target = target_.get();
    const controls::JoystickCircle* stick = stick_.get();
    if (decided_at_ >= 0 || !eye || !target || !stick || !stick->is_active_and_enabled()) {
        hands_.let_go();
        return;
    }
    Weapon w = Weapon::Rocket;
    const bool armed = pick_weapon(*target, w);
    const engine::Vec3 aim = aim_point(*target, w);
    const AimError error = aim_error(eye->transform(), aim);
    // How fast the aim point moves across the view, for the knob to keep up with it.
    AimError drift;
    if (const float dt = world_.time().delta(); dt > 0) {
        const AimError ahead = aim_error(eye->transform(), aim + velocity_ * dt);
        drift = {engine::delta_angle(error.yaw, ahead.yaw) / dt, (ahead.pitch - error.pitch) / dt};
    }
    const float distance = glm::length(aim - eye->transform().position());
    const float tolerance = w == Weapon::Kheibar
                                ? kKheibarTolerance
                                : std::max(kMinTolerance, std::atan2(kHitRadius, distance) * engine::kRad2Deg);
    const bool ready = armed && world_.time().time() >= next_shot_ && locked_on(*target);
    if (ready && (committed_ || error.size() <= tolerance)) {
        fire(w);
    } else {
        committed_ = false;
    }
    steer(*eye, aim, error, drift);
}

void Autoplay::watch_outcome() {
    if (decided_at_ >= 0) return;
    const mission::Outcome o = mission::stage_outcome(world_);
    if (o == mission::Outcome::None) return;
    won_ = o == mission::Outcome::Won;
    lost_ = !won_;
    decided_at_ = world_.time().time();
    std::printf("autoplay: %s at %.1f s\n", won_ ? "won" : "lost", decided_at_);
}

void Autoplay::after_frame() {
    if (finished_) return;
    if (world_.scene_name() != stage_) {
        finished_ = true;
        std::printf("autoplay: the stage was left for %s\n", world_.scene_name().c_str());
        return;
    }
    destroyed_ = targets_at_start_ - live_targets();
    watch_outcome();
    const double now = world_.time().time();
    if (now >= next_report_) {
        next_report_ += kReportEvery;
        std::printf("autoplay: %.0f s, %d/%d targets destroyed, %d shots\n", now, destroyed_, targets_at_start_,
                    stats_.total());
    }
}

void Autoplay::print_outcome() const {
    std::printf("outcome: %s\n", won_ ? "won" : lost_ ? "lost" : "undecided");
    std::printf("time: %.1f s\n", decided_at_ >= 0 ? decided_at_ : world_.time().time());
    std::printf("targets destroyed: %d/%d\n", destroyed_, targets_at_start_);
    std::printf("shots: %d (%s %d, %s %d, %s %d)\n", stats_.total(), kWeaponKeys[0].name, stats_.shots[0],
                kWeaponKeys[1].name, stats_.shots[1], kWeaponKeys[2].name, stats_.shots[2]);
}

}  // namespace app
