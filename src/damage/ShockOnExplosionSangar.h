#pragma once
// The bunker's debris push: sideways by -1 or 0 times 1300 (never towards +x), up and
// forward by random amounts, times the body's whole mass.
#include "damage/one_off_push.h"

namespace damage {

class ShockOnExplosionSangar : public OneOffPush {
public:
    engine::Ref<engine::SceneObject> bomb;  // not used

    void on_create();
    static void describe(engine::Describe<ShockOnExplosionSangar>& d) {
        d.field("ti", &OneOffPush::ti).field("bomb", &ShockOnExplosionSangar::bomb);
    }
};

}  // namespace damage
