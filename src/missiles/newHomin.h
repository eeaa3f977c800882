#pragma once
// The main homing law: lead the target, turn toward the aim point, cruise along the
// nose; within 25 units fly straight at the aim point at the last cruise speed. A missile
// that loses its target flies on and self-destructs a second later.
#include "missiles/homing_family.h"

namespace missiles {

class newHomin : public HomingFamily {
public:
    static constexpr float kLeadFactor = 50;
    static constexpr float kTerminalRadius = 25;

    void on_physics_step();
    static void describe(engine::Describe<newHomin>& d) { describe_family(d); }

private:
    bool cruised_ = false;  // currentSpeed holds a cruise speed
};

}  // namespace missiles
