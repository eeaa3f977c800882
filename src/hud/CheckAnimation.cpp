/*
 * Polls the animator each frame; without one, the object stays.
 */
#include "hud/CheckAnimation.h"

#include "engine/world.h"

namespace hud {

void CheckAnimation::on_frame() {
    const engine::Animator* a = animator.get();
    if (a && a->normalized_time() > a->current_state_length()) world().remove(object());
}

}  // namespace hud
