#pragma once
// On enemy bullets: no damage, only the impact effect for what was hit.
#include "shared/contact.h"
#include "damage/impact_effects.h"

namespace damage {

class damageHealthForBullet : public ImpactEffects {
public:
    engine::Ref<engine::SceneObject> bullet_on_terrain, bullet_on_sea, bullet_on_player, bullet_on_others;
    void on_contact_enter(const engine::Contact& c) {
        if (c.other) contact(*c.other);
    }
    void contact(engine::SceneObject& other);

    static void describe(engine::Describe<damageHealthForBullet>& d);
};

}  // namespace damage
