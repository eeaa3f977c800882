#pragma once
// On ballistic missiles, warheads and bombs: releases the smoke, shakes the camera for a
// Kheibar warhead, blasts nearby soldiers and spawns the effect for what was hit.
#include "shared/contact.h"
#include "damage/impact_effects.h"

namespace damage {

class DamageHealthForScud : public ImpactEffects {
public:
    engine::Ref<engine::SceneObject> scud_on_terrain, scud_on_sea, scud_on_player, scud_on_others;
    void on_contact_enter(const engine::Contact& c) {
        if (c.other) contact(*c.other, shared::first_point(c));
    }
    void contact(engine::SceneObject& other, engine::Vec3 point);

    static void describe(engine::Describe<DamageHealthForScud>& d);
};

}  // namespace damage
