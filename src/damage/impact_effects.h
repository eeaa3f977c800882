#pragma once
// What the two impact components (Scuds and bombs, enemy bullets) share: the projectile goes
// 50 s after it is made if it hits nothing, and the fields the scenes carry for both.
#include "engine/describe.h"
#include "engine/world.h"

namespace damage {

class ImpactEffects : public engine::Component {
public:
    int j = 1;  // kept for the scenes; nothing reads it
    engine::Ref<engine::SceneObject> effect;  // the last spawned effect
    engine::Ref<engine::SceneObject> shooterCamObject;  // kept for the scenes; nothing reads it
    bool startt = false;                                // kept for the scenes; nothing reads it
    engine::Ref<engine::SceneObject> go;  // the last object hit that is neither ground, sea nor player

    void on_create() { world().remove(object(), 50); }

    template <class T> static void describe_shared(engine::Describe<T>& d) {
        d.field("j", &ImpactEffects::j)
            .field("effect", &ImpactEffects::effect)
            .field("shooterCamObject", &ImpactEffects::shooterCamObject)
            .field("startt", &ImpactEffects::startt)
            .field("go", &ImpactEffects::go);
    }
};

}  // namespace damage
