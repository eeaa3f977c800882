#pragma once
// The first-person kit's hit points of the player character: what the game reads
// (current and maximum), healing within the maximum, and handing a used item its
// "PickUpItem".
#include "engine/describe.h"

namespace platform {

class PlayerHitPoints : public engine::Component {
public:
    float hitPoints = 100;
    float maxHitPoints = 100;

    // Adds the amount and keeps the result within the maximum; NaN and negative amounts heal nothing.
    void HealPlayer(float amount);
    // The player uses an item: it gets "PickUpItem" by name; items without it ignore it.
    void use_item(engine::SceneObject& item);

    static void describe(engine::Describe<PlayerHitPoints>& d);
};

void register_fps_kit();

}  // namespace platform
