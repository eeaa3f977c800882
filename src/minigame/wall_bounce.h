#pragma once
// What the wall and brick-edge triggers share: the BallMove of what entered.
#include "engine/physics2d/collider_2d.h"
#include "minigame/BallMove.h"

namespace minigame {

inline BallMove* ball_move_of(engine::Collider2D& other) { return other.object().get_component<BallMove>(); }

// Bounces whatever entered, if it is a ball (`tag` empty: any collider).
inline void bounce_entered(engine::Collider2D& other, bool flip_x, bool flip_y, const char* tag = "") {
    if (*tag && !other.object().compare_tag(tag)) return;
    if (BallMove* ball = ball_move_of(other)) ball->bounce(flip_x, flip_y);
}

}  // namespace minigame
