#pragma once
// A ball of the brick game: flies along `direction` at `speed`, leaves the game past the
// field limits, and has its collider off for its first 0.1 s so a new ball hits nothing.
#include "engine/describe.h"

namespace minigame {

class BallMove : public engine::Component {
public:
    float speed = 25;
    float ti = 0;  // seconds since the ball was fired
    engine::Vec3 direction{0.0f};  // zero: resting at the bottom
    engine::Ref<engine::SceneObject> leftW, rightW, topW, BottomW;
    engine::Vec3 v3{0.0f};
    int m = 0;
    bool a = false;  // collider switched on
    engine::Vec3 lastPos{0.0f}, pos{0.0f};

    static constexpr float START_SPEED = 25;
    static constexpr float ARMING_TIME = 0.1f;

    void on_create();
    void on_frame();
    void on_physics_step() { flipped_x_ = flipped_y_ = false; }

    bool flying() const;
    // Reverses the direction along x and/or y. Two triggers entered in the same step
    // (an edge and a corner of a brick) flip an axis only once, or they would cancel
    // out and the ball would pass through.
    void bounce(bool flip_x, bool flip_y);
    // Removes the ball and counts it out of "BallMaker", once however it leaves; with
    // `finish_volley` the last ball home starts the next row and aim.
    bool retire(bool finish_volley = true);
    bool retired() const { return retired_; }

    static void describe(engine::Describe<BallMove>& d);

private:
    void set_collider(bool on);
    void apply_velocity();
    bool outside_limits() const;

    bool flipped_x_ = false, flipped_y_ = false;
    bool retired_ = false;
};

}  // namespace minigame
