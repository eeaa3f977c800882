#pragma once
// The first-person kit's gun pose: how far the view rolls when strafing (walking and
// sprinting, read by the camera), and the jump amount the camera writes, which dips the gun
// below its resting place.
#include "engine/describe.h"

namespace platform {

class IronSights : public engine::Component {
public:
    engine::Ref<engine::SceneObject> gun;  // the gun model, a child of the camera
    float walkStrafeRoll = 1.0f;           // degrees of roll per unit of sideways input
    float sprintStrafeRoll = 0.5f;         // the same while sprinting
    float jumpAmt = 0;                     // units the gun drops (negative: down)
    engine::Vec3 gunRestPosition{0, 0, 0};  // the gun's local position, taken at creation

    void on_create();
    void on_late_frame();

    static void describe(engine::Describe<IronSights>& d);
};

// The first-person kit's recentering of a large world around the player. This game's worlds
// are small: it never recenters, and says so to whoever asks when it last did.
class WorldRecenter : public engine::Component {
public:
    double lastRecenterTime = -1000;  // scaled seconds; long ago
    bool removePrefabRoot = true;     // the player's body stands as a root, not under a template root

    static void describe(engine::Describe<WorldRecenter>& d);
};

}  // namespace platform
