#include "app/autoplay.h"

#include <cstdio>

#include "controls/JoystickCircle.h"
#include "damage/EnemyHealth.h"
#include "engine/input/input.h"
#include "engine/math.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "mission/counter_text.h"
#include "mission/stage.h"
#include "missiles/TargetLock.h"

namespace app {

namespace {

constexpr double kShotInterval = 0.6;  // seconds between presses, as a quick thumb would
constexpr double kReportEvery = 10;

struct WeaponKeys {
    const char* button;
    const char* counter;
    const char* name;
};
constexpr WeaponKeys kWeapons[] = {{"Btn_Kheibar", "Kheibar_number", "kheibar"},
                                   {"Btn_Rocket", "Rocket_number", "rockets"},
                                   {"Btn_Gun", "Bullet_number", "gun"}};

}  // namespace

Autoplay::Autoplay(engine::World& world) : world_(world), stage_(world.scene_name()) {
    find_controls();
    targets_at_start_ = live_targets();
    std::printf("autoplay: %s, %d targets\n", stage_.c_str(), targets_at_start_);
}

// The view turns through the joystick's carriers (yaw, then pitch below it); without a
// joystick, the main camera itself.
void Autoplay::find_controls() {
    std::vector<controls::JoystickCircle*> sticks;
    world_.find_components(sticks);
    if (!sticks.empty()) {
        yaw_ = sticks.front()->RotateYobject;
        pitch_ = sticks.front()->RotateXobject;
    }
    if (!pitch_) pitch_ = world_.find_with_tag("MainCamera");
    std::vector<missiles::TargetLock*> locks;
    world_.find_components(locks);
    if (!locks.empty()) lock_ = locks.front();
    for (int i = 0; i < static_cast<int>(Weapon::Count); ++i) buttons_[i] = world_.find(kWeapons[i].button);
}

int Autoplay::live_targets() {
    healths_.clear();
    world_.find_components(healths_);
    int n = 0;
    for (damage::EnemyHealth* h : healths_) n += !h->dead() && h->object().compare_tag("Enemy");
    return n;
}

engine::SceneObject* Autoplay::nearest_target() {
    const engine::SceneObject* eye = pitch_.get();
    if (!eye) return nullptr;
    const engine::Vec3 from = eye->transform().position();
    engine::SceneObject* best = nullptr;
    float best_d = engine::kInfinity;
    for (damage::EnemyHealth* h : healths_) {
        if (h->dead() || !h->object().compare_tag("Enemy")) continue;
        const float d = glm::length(h->transform().position() - from);
        if (d < best_d) {
            best_d = d;
            best = &h->object();
        }
    }
    return best;
}

void Autoplay::aim_at(const engine::SceneObject& target) {
    engine::SceneObject* pitch = pitch_.get();
    const engine::Vec3 dir = target.transform().position() - pitch->transform().position();
    if (engine::SceneObject* yaw = yaw_.get()) yaw->transform().set_rotation(engine::look({dir.x, 0, dir.z}));
    pitch->transform().set_rotation(engine::look(dir));
}

bool Autoplay::locked() const {
    const missiles::TargetLock* lock = lock_.get();
    return lock && lock->is_active_and_enabled() && damage::living_health(lock->target_to_be_destroyed.get());
}

bool Autoplay::pick_weapon(Weapon& out) const {
    for (int i = 0; i < static_cast<int>(Weapon::Count); ++i) {
        const engine::SceneObject* button = buttons_[i].get();
        if (!button || !button->active_in_hierarchy()) continue;
        const std::optional<int> stock = mission::read_counter(world_.find(kWeapons[i].counter));
        if (stock && *stock > 0) {
            out = static_cast<Weapon>(i);
            return true;
        }
    }
    return false;
}

void Autoplay::press(Weapon w) {
    auto* input = world_.service<engine::Input>();
    const auto* rect = buttons_[static_cast<int>(w)]->get_component<engine::RectTransform>();
    if (!input || !rect) return;
    input->move_mouse(rect->world_rect().center());
    input->press_mouse(0);
    mouse_down_ = true;
    ++stats_.shots[static_cast<int>(w)];
}

void Autoplay::before_frame() {
    if (finished_) return;
    if (mouse_down_) {  // a click is a press and, the next frame, a release
        if (auto* input = world_.service<engine::Input>()) input->release_mouse(0);
        mouse_down_ = false;
        return;
    }
    live_targets();
    engine::SceneObject* target = nearest_target();
    if (!target) return;
    aim_at(*target);
    Weapon w{};
    const double now = world_.time().time();
    if (now >= next_shot_ && locked() && pick_weapon(w)) {
        press(w);
        next_shot_ = now + kShotInterval;
    }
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
    std::printf("shots: %d (%s %d, %s %d, %s %d)\n", stats_.total(), kWeapons[0].name, stats_.shots[0],
                kWeapons[1].name, stats_.shots[1], kWeapons[2].name, stats_.shots[2]);
}

}  // namespace app
