#pragma once
// Throws its body up and away once, at creation: (50, 300, 100) times its whole mass.
#include "damage/one_off_push.h"

namespace damage {

class ShockOnExplosion : public OneOffPush {
public:
    void on_create() {
        start([](float m) { return engine::Vec3(50 * m, 300 * m, 100 * m); });
    }
    static void describe(engine::Describe<ShockOnExplosion>& d) { d.field("ti", &OneOffPush::ti); }
};

}  // namespace damage
