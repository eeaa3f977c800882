#pragma once
// The on-foot mode of the autoplay: it plays through the on-screen controls only, with three
// fingers. It walks the navigation mesh towards the nearest living soldier with the move
// stick (to a medical kit instead when below half its life), turns with the look area,
// holds Fire while the crosshair's ray meets a soldier, taps Reload when the magazine is
// empty and Use over a medical kit. Soldiers above the ground are reached along the ways up
// the stage's description marks (lifts ridden, decks, ledges climbed up their faces); up on a
// deck it walks round what stands in the way, and comes back down for a goal on another level.
#include <string>
#include <vector>

#include "app/options.h"
#include "app/stage_player.h"
#include "engine/math_types.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/ref.h"

namespace engine {
class World;
class SceneObject;
class Input;
}  // namespace engine
namespace infantry {
class MovingElevator;
}
namespace damage {
class HealthPickup;
}
namespace platform {
class CharacterDamage;
class FPSWalker;
class PlayerHitPoints;
class PlayerWeapon;
}  // namespace platform

namespace app {

class AutoplayFoot : public StagePlayer {
public:
    AutoplayFoot(engine::World& world, PlayInput how);

    void before_frame() override;
    void after_frame() override;
    bool finished() const override { return finished_; }
    double decided_at() const override { return decided_at_; }
    void print_outcome() const override;

private:
    struct Finger {
        int id;
        bool down = false;
        engine::Vec2 at{0, 0};
        uint64_t down_frame = 0;  // the input's frame when it went down
    };
    // A way up that the stage's description marks: where to board and where to step off.
    struct Link {
        std::string kind;  // "elevator", "platform" or "ledge"
        engine::Vec3 from{0, 0, 0}, to{0, 0, 0};
        float height = 0;  // units above the ground at `to`
    };
    struct Goal {
        engine::SceneObject* object = nullptr;
        engine::Vec3 aim{0, 0, 0};
        bool pickup = false;
    };

    void find_pieces();
    void read_links();
    // Along the link towards a goal that stands above: true while the link steers.
    bool follow_link(engine::Vec3 here, const Goal& g);
    const infantry::MovingElevator* lift_at(const Link& l) const;
    int living_soldiers();
    Goal choose_goal();
    bool in_sight(const engine::SceneObject& eye, const Goal& g) const;
    engine::Vec3 next_corner(engine::Vec3 from, engine::Vec3 to);
    engine::Vec3 along_deck(engine::Vec3 here, engine::Vec3 goal, const engine::SceneObject* target) const;
    void get_down(engine::Vec3 here);
    const Link* deck_under(engine::Vec3 here) const;
    void look_at(engine::Vec3 point);
    void walk(bool on, bool back = false);
    void fire(bool on);
    void tap(Finger& f, const char* button);
    void press(Finger& f, engine::Vec2 at);
    void lift(Finger& f);
    bool touching(const Finger& f) const;
    engine::Vec2 centre_of(const char* name) const;

    engine::World& world_;
    engine::Input& input_;
    std::string stage_;
    engine::Ref<engine::SceneObject> body_, eye_;
    engine::Ref<platform::FPSWalker> walker_;
    engine::Ref<platform::PlayerWeapon> weapon_;
    engine::Ref<platform::PlayerHitPoints> hp_;
    Finger move_{11}, look_{12}, trigger_{13}, thumb_{14};
    std::vector<platform::CharacterDamage*> soldiers_;  // reused every frame
    mutable std::vector<infantry::MovingElevator*> lifts_;
    std::vector<damage::HealthPickup*> kits_;
    std::vector<Link> links_;
    const Link* link_ = nullptr;  // being followed
    const Link* deck_ = nullptr;  // the last one taken: the deck it led up to
    bool leaving_deck_ = false;   // at the deck's landing, on the way back down
    enum class LinkPhase { Approach, Board, Ride, Leave } phase_ = LinkPhase::Approach;
    double link_since_ = 0;
    engine::NavPath path_;
    double path_time_ = -1;
    engine::Vec3 path_goal_{0, 0, 0};
    engine::Vec3 last_position_{0, 0, 0};
    double stuck_check_ = 0, sidestep_until_ = 0;
    int targets_at_start_ = 0, killed_ = 0, shots_fired_ = 0, bullets_seen_ = 0;
    double next_report_ = 10;
    double decided_at_ = -1;
    bool rode_lift_ = false, climbed_ledge_ = false;  // the ways up taken, for the outcome
    float highest_ = -1e9f;
    bool won_ = false, lost_ = false, finished_ = false;
};

}  // namespace app
