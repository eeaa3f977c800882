/*
 * Sends an entering ball tagged "BallTag" back along x, leaving y alone.
 */
#include "minigame/LeftRightWallTrigger.h"

#include "minigame/wall_bounce.h"

namespace minigame {

void LeftRightWallTrigger::on_trigger_enter_2d(engine::Collider2D& other) {
    bounce_entered(*this, other, true, false, "BallTag");
}

}  // namespace minigame
