#pragma once
// A homing law for templates the stages equip: as the main law, aimed half a unit high,
// and slowing to MissileSpeed / 400 inside 25 units. Without a target it flies straight.
#include "missiles/homing_family.h"

namespace missiles {

class HomingKhordad : public HomingFamily {
public:
    static constexpr float kLeadFactor = 50;
    static constexpr float kTerminalRadius = 25;
    static constexpr float kTerminalDivisor = 400;

    void on_physics_step();
    static void describe(engine::Describe<HomingKhordad>& d) { describe_family(d); }
};

}  // namespace missiles
