#pragma once
// On ballistic missiles, warheads and bombs: releases the smoke, shakes the camera for a
// Kheibar warhead, blasts nearby soldiers and spawns the effect for what was hit.
#include "shared/contact.h"
#include "engine/describe.h"
#include "engine/world.h"

namespace damage {

class DamageHealthForScud : public engine::Component {
public:
    engine::Ref<engine::SceneObject> scud_on_terrain, scud_on_sea, scud_on_player, scud_on_others;
    int j = 1;
    engine::Ref<engine::SceneObject> effect;  // the last spawned effect
    engine::Ref<engine::SceneObject> shooterCamObject;
    bool startt = false;
    engine::Ref<engine::SceneObject> go;

    void on_create() { world().remove(object(), 50); }
    void on_contact_enter(const engine::Contact& c) {
        if (c.other) contact(*c.other, shared::first_point(c));
    }
    void contact(engine::SceneObject& other, engine::Vec3 point);

    static void describe(engine::Describe<DamageHealthForScud>& d);
};

}  // namespace damage
