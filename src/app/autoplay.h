#pragma once
// The headless player of a stage: each frame it turns the view toward the nearest live
// target and, once the target lock holds one, clicks a fire button on the screen, the
// Kheibar button first, then the rockets, then the gun, as long as each has stock.
#include <string>
#include <vector>

#include "engine/ref.h"

namespace engine {
class World;
class SceneObject;
}  // namespace engine
namespace damage {
class EnemyHealth;
}
namespace missiles {
class TargetLock;
}

namespace app {

class Autoplay {
public:
    explicit Autoplay(engine::World& world);

    // Around each world.frame().
    void before_frame();
    void after_frame();
    // The stage was left (won or lost and the next scene loaded): nothing more to play.
    bool finished() const { return finished_; }
    void print_outcome() const;

private:
    enum class Weapon { Kheibar, Rocket, Gun, Count };
    struct Stats {
        int shots[static_cast<int>(Weapon::Count)] = {};
        int total() const { return shots[0] + shots[1] + shots[2]; }
    };

    void find_controls();
    engine::SceneObject* nearest_target();
    void aim_at(const engine::SceneObject& target);
    bool locked() const;
    bool pick_weapon(Weapon& out) const;
    void press(Weapon w);
    int live_targets();
    void watch_outcome();

    engine::World& world_;
    std::string stage_;
    engine::Ref<engine::SceneObject> yaw_, pitch_;
    engine::Ref<missiles::TargetLock> lock_;
    engine::Ref<engine::SceneObject> buttons_[static_cast<int>(Weapon::Count)];
    std::vector<damage::EnemyHealth*> healths_;  // reused every frame
    int targets_at_start_ = 0;
    int destroyed_ = 0;
    Stats stats_;
    bool mouse_down_ = false;
    double next_shot_ = 0;
    double next_report_ = 10;
    double decided_at_ = -1;
    bool won_ = false, lost_ = false, finished_ = false;
};

}  // namespace app
