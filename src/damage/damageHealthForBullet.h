#pragma once
// On enemy bullets: no damage, only the impact effect for what was hit.
#include "shared/contact.h"
#include "engine/describe.h"
#include "engine/world.h"

namespace damage {

class damageHealthForBullet : public engine::Component {
public:
    engine::Ref<engine::SceneObject> bullet_on_terrain, bullet_on_sea, bullet_on_player, bullet_on_others;
    int j = 1;
    engine::Ref<engine::SceneObject> effect;  // the last spawned effect
    engine::Ref<engine::SceneObject> shooterCamObject;
    bool startt = false;
    engine::Ref<engine::SceneObject> go;

    void on_create() { world().remove(object(), 50); }
    void on_contact_enter(const engine::Contact& c) {
        if (c.other) contact(*c.other);
    }
    void contact(engine::SceneObject& other);

    static void describe(engine::Describe<damageHealthForBullet>& d);
};

}  // namespace damage
