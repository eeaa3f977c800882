/*
 * Handles balls tagged "BallTag" that enter a top or bottom wall: the top flips their y, the
 * bottom ends their flight. In 2D the bottom retires the ball, which may start the next row; in 3D
 * it retires balls only while more than one is in play and keeps the last as the launch ball.
 */
#include "minigame/UpDownWallTrigger.h"

#include "engine/world.h"
#include "minigame/BallMaker.h"
#include "minigame/DrawLine.h"
#include "minigame/wall_bounce.h"

namespace minigame {

// The object's name alone decides, so a renamed bottom wall would bounce balls.
bool UpDownWallTrigger::is_bottom() const { return name() == "Bottom"; }

void UpDownWallTrigger::on_trigger_enter_2d(engine::Collider2D& other) {
    engine::SceneObject& ball = other.object();
    if (!ball.compare_tag("BallTag")) return;
    BallMove* move = ball_move_of(other);
    if (!move) return;
    if (!is_bottom()) {
        move->bounce(false, true);
        return;
    }
    move->speed = BallMove::START_SPEED;
    if (move->retire()) spawn_explosion(ball);
}

void UpDownWallTrigger::ball_entered_3d(engine::SceneObject& ball) {
    if (!ball.compare_tag("BallTag")) return;
    BallMove* move = ball.get_component<BallMove>();
    if (!move) return;
    if (!is_bottom()) {
        move->bounce(false, true);
        return;
    }
    move->speed = BallMove::START_SPEED;
    BallMaker* maker = BallMaker::find(world());
    if (maker && maker->AvailableBall > 1) {
        // Passing false only counts the ball out; no row starts from here.
        if (move->retire(false)) spawn_explosion(ball);
        return;
    }
    // The last ball: it rests here and the next volley starts from it.
    move->direction = engine::Vec3(0.0f);
    // Both references change together: DrawLine sets the aim on its Ball and MakeBalls reads it
    // from this one.
    if (maker) maker->ball = ball.ref();
    if (engine::SceneObject* line = world().find("DrawLine"))
        if (auto* aim = line->get_component<DrawLine>()) aim->Ball = ball.ref();
}

void UpDownWallTrigger::spawn_explosion(const engine::SceneObject& at) {
    if (!Explosion) return;
    engine::Ref<engine::SceneObject> copy =
        world().instantiate(Explosion, at.transform().position(), at.transform().rotation());
    world().remove(*copy, EXPLOSION_SECONDS);
}

void UpDownWallTrigger::describe(engine::Describe<UpDownWallTrigger>& d) {
    d.field("Explosion", &UpDownWallTrigger::Explosion);
}

}  // namespace minigame
