#pragma once
// The fly mode of the autoplay (player kind "aircraft"): the launcher mode's aim, lock and
// fire from the aircraft, the targets over the basin it circles first, and the climb and
// descend buttons, pressed when the chosen target lies above or below the gun's pitch range
// and the aircraft is not already moving toward it. There is no stop button: a climb or descent runs on until the other button or a limit.
#include "app/autoplay.h"

namespace controls {
class MouseLook_Ov;
}

namespace app {

class FlyAutoplay : public StagePlayer {
public:
    FlyAutoplay(engine::World& world, PlayInput how);

    void before_frame() override;
    void after_frame() override { aim_.after_frame(); }
    bool finished() const override { return aim_.finished(); }
    double decided_at() const override { return aim_.decided_at(); }
    void print_outcome() const override;

private:
    int wanted_motion() const;  // +1 climb, -1 descend, 0 the target is in the gun's range
    void watch_motion();

    engine::World& world_;
    Autoplay aim_;
    engine::Ref<engine::SceneObject> vehicle_;  // "ShooterTankPowerFire"
    engine::Ref<controls::MouseLook_Ov> gun_;   // its pitch range
    engine::Ref<engine::Button> up_, down_;
    float last_height_ = 0;
    int motion_ = 0;         // as seen last frame: +1 rising, -1 sinking, 0 still
    int pressed_ = 0;        // the last button pressed: +1 climb, -1 descend
    int blocked_ = 0;        // a direction that did not move after its press (a limit)
    double next_press_ = 0;  // game seconds; a press shows in the motion before the next
    int climbs_ = 0, descents_ = 0;  // presses of each button
};

}  // namespace app
