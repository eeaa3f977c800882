/*
 * Runs a volley on a timer: MakeBalls stores the launch position and direction, on_frame spawns
 * copies from them until n reaches ballsNumber, and ball_gone counts balls out. AvailableBall
 * includes the resting ball, so 1 means no other is in play. next_row then runs from ball_gone, or
 * from on_frame if the volley was still being made.
 */
#include "minigame/BallMaker.h"

#include <string>

#include "engine/world.h"
#include "minigame/AjorMakerScript.h"
#include "minigame/BallMove.h"
#include "minigame/counters.h"

namespace minigame {

BallMaker* BallMaker::find(const engine::World& world) {
    engine::SceneObject* o = world.find("BallMaker");
    return o ? o->get_component<BallMaker>() : nullptr;
}

void BallMaker::MakeBalls() {
    if (MakingBall) return;  // a second tap while the volley starts
    ti = 0;
    MakingBall = true;
    n = 0;
    if (engine::SceneObject* b = ball.get()) {
        v3 = b->transform().position();
        ballmove = b->get_component<BallMove>();
    }
    // Copied now, because DrawLine zeroes the ball's direction as soon as MakeBalls returns.
    d3 = ballmove ? ballmove->direction : engine::Vec3(0.0f);
    ballsNumber = saturating_add(ballsNumber, 1);
}

void BallMaker::on_frame() {
    if (!MakingBall) return;
    ti += world().time().delta();
    if (ti < delay) return;
    ti = 0;
    // Checked one delay after the last ball: with 3 balls and a delay of 0.1 they appear at about
    // 0.1, 0.2 and 0.3 s, and the volley closes at about 0.4 s.
    if (n >= ballsNumber) {
        n = 0;
        MakingBall = false;
        // If a ball spawned after the row was owed is still out, the count is above 1 and its own
        // return starts the row.
        if (row_owed_ && AvailableBall == 1) next_row();
        row_owed_ = false;
        return;
    }
    spawn();
}

void BallMaker::spawn() {
    engine::SceneObject* source = ball.get();
    if (!source) source = world().find_with_tag("BallTag");
    if (!source) return;
    engine::Ref<engine::SceneObject> copy =
        world().instantiate(source->ref(), v3, source->transform().rotation());
    copy->set_name("ball" + std::to_string(AvailableBall));
    // The resting source has zero direction by now, so the copy needs the stored one to fly.
    if (auto* move = copy->get_component<BallMove>()) move->direction = d3;
    AvailableBall = saturating_add(AvailableBall, 1);
    n += 1;
}

void BallMaker::ball_gone(bool finish_volley) {
    AvailableBall = saturating_add(AvailableBall, -1);
    if (!finish_volley || AvailableBall != 1) return;
    if (MakingBall) {
        row_owed_ = true;
        return;
    }
    next_row();
}

void BallMaker::next_row() {
    if (engine::SceneObject* resting = world().find("ball")) {
        engine::Vec3 p = resting->transform().position();
        p.x = static_cast<float>(world().random().range(-10, 10));
        resting->transform().set_position(p);
    }
    if (engine::SceneObject* maker = world().find("AjorMaker"))
        if (auto* rows = maker->get_component<AjorMakerScript>()) rows->MakeWallsNewRow();
}

void BallMaker::describe(engine::Describe<BallMaker>& d) {
    d.field("ballsNumber", &BallMaker::ballsNumber)
        .field("ball", &BallMaker::ball)
        .field("n", &BallMaker::n)
        .field("delay", &BallMaker::delay)
        .field("ti", &BallMaker::ti)
        .field("MakingBall", &BallMaker::MakingBall)
        .field("v3", &BallMaker::v3)
        .field("d3", &BallMaker::d3)
        .field("ballmove", &BallMaker::ballmove)
        .field("AvailableBall", &BallMaker::AvailableBall)
        .op("MakeBalls", &BallMaker::MakeBalls);
}

}  // namespace minigame
