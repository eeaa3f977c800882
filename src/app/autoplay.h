#pragma once
// The autoplay of a stage: it plays only through the screen, as a player does. It picks
// the nearest target in front; a finger (or the mouse) on the left half grabs the
// floating joystick and drags the knob by what the view still has to turn, and lets go
// when it is on a still target. Once the screen-centre lock holds the target and the aim
// is on it (ahead of a moving one by the round's flight), it taps the fire button of a
// weapon that is ready and stocked; with the mouse it lets go of the joystick first.
#include <string>
#include <vector>

#include "app/aim.h"
#include "app/autoplay_hands.h"
#include "app/options.h"
#include "app/stage_player.h"
#include "engine/ref.h"

namespace engine {
class World;
class SceneObject;
class Input;
class Button;
}  // namespace engine
namespace damage {
class EnemyHealth;
}
namespace missiles {
class TargetLock;
class ChangeWeapon;
}  // namespace missiles
namespace controls {
class JoystickCircle;
}

namespace app {

// The launcher-position mode.
class Autoplay : public StagePlayer {
public:
    Autoplay(engine::World& world, PlayInput how);

    void before_frame() override;
    void after_frame() override;
    bool finished() const override { return finished_; }
    double decided_at() const override { return decided_at_; }
    void print_outcome() const override;

    // The target being chased; null while there is none.
    const engine::SceneObject* target() const { return target_.get(); }
    // Another control a mode built on this one wants pressed (the fly mode's climb buttons):
    // tapped at the start of a frame, the mouse first letting go of the joystick.
    void press(engine::Button& button);

private:
    enum class Weapon { Kheibar, Rocket, Gun, Count };
    static constexpr int kWeapons = static_cast<int>(Weapon::Count);
    struct Stats {
        int shots[kWeapons] = {};
        int total() const { return shots[0] + shots[1] + shots[2]; }
    };

    void find_controls();
    int live_targets();
    bool is_target(const damage::EnemyHealth& h) const;
    static float pick_cost(const engine::SceneObject& eye, const engine::SceneObject& target);
    void choose_target(const engine::SceneObject& eye);
    void follow(engine::SceneObject& target);
    void track_target();
    bool locked_on(const engine::SceneObject& target) const;
    bool pick_weapon(const engine::SceneObject& target, Weapon& out) const;
    engine::Vec3 aim_point(const engine::SceneObject& target, Weapon w) const;
    float round_speed(Weapon w) const;
    void fire(Weapon w);
    bool tap_pressed();
    void steer(const engine::SceneObject& eye, engine::Vec3 aim, AimError error, AimError drift);
    void watch_outcome();

    engine::World& world_;
    engine::Input& input_;
    Hands hands_;
    std::string stage_;
    engine::Ref<controls::JoystickCircle> stick_;
    engine::Ref<missiles::TargetLock> lock_;
    engine::Ref<engine::SceneObject> eye_;       // the camera the lock looks through
    engine::Ref<engine::SceneObject> launcher_;  // where rockets and rounds leave from
    engine::Ref<missiles::ChangeWeapon> selector_;
    engine::Ref<engine::Button> buttons_[kWeapons];
    engine::Ref<engine::SceneObject> counters_[kWeapons];
    std::vector<damage::EnemyHealth*> healths_;  // reused every frame

    engine::Ref<engine::SceneObject> target_;
    engine::Ref<engine::SceneObject> given_up_;  // chased too long without a kill
    double chased_since_ = 0;
    engine::Vec3 sample_position_{0.0f};  // of target_, at sample_time_
    double sample_time_ = 0;
    engine::Vec3 velocity_{0.0f};
    bool tracking_ = false;  // the sample belongs to target_

    int targets_at_start_ = 0;
    int destroyed_ = 0;
    Stats stats_;
    double next_shot_ = 0;
    bool committed_ = false;  // the mouse let go of the joystick to fire: it clicks next
    engine::Ref<engine::Button> pressing_;  // asked for by press(), not yet tapped
    double next_report_ = 10;
    double decided_at_ = -1;
    bool won_ = false, lost_ = false, finished_ = false;
};

}  // namespace app
