#pragma once
// Turns its object as the player's vehicle "ShooterTankPowerFire" is turned: the drive
// rig's view root takes the hull's heading while the joystick turns the turret on it.
#include "engine/describe.h"

namespace controls {

class FollowRotate : public engine::Component {
public:
    static constexpr const char* kVehicle = "ShooterTankPowerFire";

    engine::Ref<engine::SceneObject> go;  // the vehicle, found by name while missing

    void on_late_frame();
    static void describe(engine::Describe<FollowRotate>& d) { d.field("go", &FollowRotate::go); }
};

}  // namespace controls
