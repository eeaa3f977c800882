/*
 * Hooks the player's end event at start and hides the target from that callback; without a player
 * nothing is hooked.
 */
#include "hud/DeactivateTargetOnVideoEnd.h"

namespace hud {

void DeactivateTargetOnVideoEnd::on_start() {
    if (engine::VideoPlayer* player = videoPlayer.get())
        player->add_end_listener(*this, [](engine::Component& c) { static_cast<DeactivateTargetOnVideoEnd&>(c).VideoEnded(); });
}

void DeactivateTargetOnVideoEnd::VideoEnded() {
    if (engine::SceneObject* target = targetObject.get()) target->set_active(false);
}

}  // namespace hud
