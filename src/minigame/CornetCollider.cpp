/*
 * Flips both axes of an entering ball through the shared bounce_entered.
 */
#include "minigame/CornetCollider.h"

#include "minigame/wall_bounce.h"

namespace minigame {

void CornetCollider::on_trigger_enter_2d(engine::Collider2D& other) { bounce_entered(*this, other, true, true); }

}  // namespace minigame
