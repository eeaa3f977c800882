#pragma once
// What the wall and brick-edge triggers share: the BallMove of what entered, and the
// bounce.
#include "engine/physics2d/collider_2d.h"
#include "engine/world.h"
#include "minigame/BallMove.h"

namespace minigame {

inline BallMove* ball_move_of(engine::Collider2D& other) { return other.object().get_component<BallMove>(); }

// Bounces whatever entered `edge`, if it is a ball (`tag` empty: any collider). An axis
// turns only while the ball heads towards the edge's brick (its parent; a wall is its
// own): a fast ball that ends a step inside a brick then leaves it, instead of turning
// at every edge it touches from the inside and staying there for good.
inline void bounce_entered(const engine::Component& edge, engine::Collider2D& other, bool flip_x, bool flip_y,
                           const char* tag = "") {
    if (*tag && !other.object().compare_tag(tag)) return;
    BallMove* ball = ball_move_of(other);
    if (!ball) return;
    const engine::SceneObject* brick = edge.transform().parent();
    const engine::Vec3 centre = (brick ? brick->transform() : edge.transform()).position();
    const engine::Vec3 into = centre - ball->transform().position();
    ball->bounce(flip_x && into.x * ball->direction.x >= 0.0f, flip_y && into.y * ball->direction.y >= 0.0f);
}

}  // namespace minigame
