/*
 * Flips only y of an entering ball, through the shared bounce_entered.
 */
#include "minigame/TopBottomCollider.h"

#include "minigame/wall_bounce.h"

namespace minigame {

void TopBottomCollider::on_trigger_enter_2d(engine::Collider2D& other) { bounce_entered(*this, other, false, true); }

}  // namespace minigame
