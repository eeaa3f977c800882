#include "platform/fps_kit/PlayerHitPoints.h"

#include <algorithm>

#include "engine/world.h"

namespace platform {

void PlayerHitPoints::HealPlayer(float amount) {
    if (!(amount > 0)) return;
    hitPoints = std::min(hitPoints + amount, maxHitPoints);
}

void PlayerHitPoints::use_item(engine::SceneObject& item) { world().send_message(item, "PickUpItem"); }

void PlayerHitPoints::describe(engine::Describe<PlayerHitPoints>& d) {
    d.field("hitPoints", &PlayerHitPoints::hitPoints)
        .field("maxHitPoints", &PlayerHitPoints::maxHitPoints)
        .op("HealPlayer", &PlayerHitPoints::HealPlayer);
}

void register_fps_kit() { engine::registry().add<PlayerHitPoints>("PlayerHitPoints"); }

}  // namespace platform
