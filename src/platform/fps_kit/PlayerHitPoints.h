#pragma once
// The first-person kit's hit points of the player character: what the game reads (current
// and maximum), damage and healing, and handing a used item its "PickUpItem". The stage's
// life counter "Life" is the shared figure: at the first frame it gives the maximum and
// current hit points, every change made here is written back to it rounded up, and a lower
// figure written there by others (enemy projectiles, the test key) becomes the hit points.
#include "engine/describe.h"

namespace platform {

class PlayerHitPoints : public engine::Component {
public:
    float hitPoints = 100;
    float maxHitPoints = 100;
    engine::Ref<engine::SceneObject> lifeObj;  // "Life", found at the first frame

    void on_frame();

    // Damage as the kit's weapons, mines and blasts deal it: none while the player owns
    // unlimited life or the full option ("FullLife" or "FullOption" not "False").
    void ApplyDamage(float amount);
    // Damage that no protection stops (a crushing elevator).
    void apply_fatal_damage(float amount);
    // Adds the amount and keeps the result within the maximum; NaN and negative amounts heal nothing.
    void HealPlayer(float amount);
    // The player uses an item: it gets "PickUpItem" by name; items without it ignore it.
    void use_item(engine::SceneObject& item);
    bool dead() const { return !(hitPoints > 0); }

    static void describe(engine::Describe<PlayerHitPoints>& d);

private:
    void take(float amount);
    void write_life();
    bool started_ = false;
    int shown_ = 0;  // the figure last read from or written to "Life"
};

void register_fps_kit();

}  // namespace platform
