#pragma once
// Launches a volley from the resting ball: one copy every `delay`, one more ball each
// volley, and keeps the count of balls in play. A volley is one: a second launch while
// it is being made does nothing, and the next row waits until it is fully out and home.
#include "engine/describe.h"

namespace minigame {

class BallMove;

class BallMaker : public engine::Component {
public:
    int ballsNumber = 0;
    engine::Ref<engine::SceneObject> ball;
    int n = 0;  // balls of this volley made so far
    float delay = 0.1f;
    float ti = 0;  // seconds since the last ball was made
    bool MakingBall = false;
    engine::Vec3 v3{0.0f};
    engine::Vec3 d3{0.0f};
    engine::Ref<BallMove> ballmove;
    int AvailableBall = 1;

    void MakeBalls();
    void on_frame();

    // The player may aim: only the resting ball is in play and no volley is being made.
    bool ready_to_aim() const { return AvailableBall == 1 && !MakingBall; }

    // A ball left the game. When only the resting ball is left, it moves to a new
    // place and the bricks come down a row (with `finish_volley`); a volley still being
    // made has the row at its end.
    void ball_gone(bool finish_volley);

    // The BallMaker on the object named "BallMaker", if any.
    static BallMaker* find(const engine::World& world);
    static void describe(engine::Describe<BallMaker>& d);

private:
    void spawn();
    void next_row();
    bool row_owed_ = false;  // every ball came home while the volley was still being made
};

}  // namespace minigame
