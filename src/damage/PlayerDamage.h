#pragma once
// On enemy projectiles aimed at the player in vehicle stages: lowers the life "Life" once
// when it comes near the player, and on landing on the terrain; never while the player
// owns unlimited life or the full option.
#include "shared/contact.h"
#include "engine/describe.h"

namespace damage {

class PlayerDamage : public engine::Component {
public:
    int j = 1;
    engine::Ref<engine::SceneObject> effect;  // the last spawned effect
    engine::Ref<engine::SceneObject> missile_explosion_effect;
    int NearDistance = 5;
    float dis = 0;
    engine::Ref<engine::SceneObject> player;  // tagged "Player"
    engine::Ref<engine::SceneObject> Life;    // named "Life"
    int Damage = 0;
    int blood = 0;  // the life last written
    bool done = false;

    void on_create();
    void on_frame();
    void on_contact_enter(const engine::Contact& c) {
        if (c.other) contact(*c.other);
    }
    void contact(engine::SceneObject& other);

    static void describe(engine::Describe<PlayerDamage>& d);

private:
    bool player_can_be_hurt() const;
    void take_life(int amount);
};

}  // namespace damage
