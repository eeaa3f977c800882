#pragma once
// A homing law for templates the stages equip: aims at the sea level point under the
// target with no lead; without a target the missile is removed at once.
#include "missiles/homing_family.h"

namespace missiles {

class newHominShip : public HomingFamily {
public:
    void on_physics_step();
    static void describe(engine::Describe<newHominShip>& d) { describe_family(d); }
};

}  // namespace missiles
