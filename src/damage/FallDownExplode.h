#pragma once
// A bomb that bursts where it lands on "Terrain".
#include "shared/contact.h"
#include "engine/describe.h"

namespace damage {

class FallDownExplode : public engine::Component {
public:
    engine::Ref<engine::SceneObject> explosion;
    engine::Ref<engine::SceneObject> Smoke;  // not used
    engine::Ref<engine::SceneObject> exp;    // the last spawned effect

    void on_contact_enter(const engine::Contact& c) {
        if (c.other) touched(*c.other);
    }
    void touched(engine::SceneObject& other);

    static void describe(engine::Describe<FallDownExplode>& d) {
        d.field("explosion", &FallDownExplode::explosion)
            .field("Smoke", &FallDownExplode::Smoke)
            .field("exp", &FallDownExplode::exp);
    }
};

}  // namespace damage
