#pragma once
// The autoplay of a driving stage, through the drive pad, the joystick and the fire
// buttons only. It plans a way to the next destination round the marked minefields,
// turns on the spot and drives each leg, stops where targets come within reach and
// leaves them to the launcher mode's gunner (aim, lock, fire), then drives on. The last
// destination ends the stage without the win, so it waits short of it until the win.
#include <array>
#include <vector>

#include "app/autoplay.h"
#include "app/autoplay_hands.h"
#include "app/stage_player.h"
#include "engine/math_types.h"
#include "engine/ref.h"

namespace engine {
class Button;
}
namespace vehicles {
class CarMoverOv;
}

namespace app {

class AutoplayDrive : public StagePlayer {
public:
    AutoplayDrive(engine::World& world, PlayInput how);

    void before_frame() override;
    void after_frame() override { gunner_.after_frame(); }
    bool finished() const override { return gunner_.finished(); }
    double decided_at() const override { return gunner_.decided_at(); }
    void print_outcome() const override { gunner_.print_outcome(); }

    // A minefield's ground, as a rectangle in its own frame.
    struct Field {
        engine::Vec3 centre{0.0f};
        engine::Quat turn{1, 0, 0, 0};
        engine::Vec2 half{0, 0};  // x and z half-extents with the margin the way keeps
        engine::Vec2 core{0, 0};  // with only what the hull's volume reaches
    };

private:
    enum class Pad { Forward, Backward, Left, Right, Stop, Count };

    void find_course();
    bool target_in_reach();
    void plan(engine::Vec3 goal);
    bool clear(engine::Vec3 a, engine::Vec3 b) const;
    void drive();
    void press(Pad p);
    bool moving() const;
    bool won() const;

    engine::World& world_;
    Hands hands_;
    Autoplay gunner_;
    engine::Ref<engine::SceneObject> hull_;
    engine::Ref<vehicles::CarMoverOv> mover_;
    std::array<engine::Ref<engine::Button>, static_cast<size_t>(Pad::Count)> pad_;
    std::vector<engine::Ref<engine::SceneObject>> destinations_;
    std::vector<Field> fields_;
    std::vector<engine::Vec3> route_;  // the legs to the next destination, the next first
    size_t next_ = 0;                  // destination driven to
    bool turning_ = false;
    double pressed_until_ = 0;   // a press in flight: its command shows after the click
    double fighting_since_ = -1;
    engine::Vec3 left_fight_at_{0.0f};  // where a fight given up on was left
    bool passing_ = false;              // driving past targets that could not be destroyed
};

}  // namespace app
