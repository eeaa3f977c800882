#pragma once
// The first-person kit's walker: moves the player's body on its character controller from
// the kit input (walk, sprint, crouch, jump, lean, look with a pitch limit), rides what it
// stands on (an elevator or platform carries it as a child, and it goes back under its main
// object off it), climbs while it presses forward inside an enabled climb volume, and hands
// "PickUpItem" to an item within reach on the view ray when "Use" is pressed.
#include <vector>

#include "engine/describe.h"
#include "engine/physics/components/character_controller_component.h"

namespace platform {

class KitInput;
class PlayerHitPoints;

// Marks a trigger volume the walker climbs in (a ladder, a ledge's face).
class ClimbVolume : public engine::Component {
public:
    static void describe(engine::Describe<ClimbVolume>&) {}
};

class FPSWalker : public engine::Component {
public:
    float walkSpeed = 4;         // units/s
    float sprintSpeed = 7;       // units/s
    float crouchSpeed = 2;       // units/s
    float climbSpeed = 3;        // units/s up while climbing
    float jumpSpeed = 5;         // units/s upwards at take-off
    float gravity = 18;          // units/s² while airborne
    float lookSensitivity = 2;   // degrees per look unit
    float minPitch = -80;        // degrees, down
    float maxPitch = 80;         // degrees, up
    float standHeight = 2;       // units, capsule height
    float crouchHeight = 1.2f;   // units
    float leanDistance = 0.5f;   // units sideways at full lean
    float leanSpeed = 4;         // lean amount per second
    float useDistance = 2.5f;    // units along the view ray
    engine::Ref<engine::SceneObject> mainObj;  // the body's normal parent (none: a root)
    engine::Ref<engine::SceneObject> eyes;     // the view ray's origin and direction (none: the main camera)

    // State the camera and the game read.
    float yaw = 0;              // degrees
    float pitch = 0;            // degrees, up positive
    float inputX = 0;           // sideways input this frame, -1..1
    float inputY = 0;           // forward input this frame, -1..1
    float leanAmt = 0;          // -1 left .. 1 right
    float leanPos = 0;          // units sideways (leanAmt × leanDistance)
    bool sprintActive = false;
    bool crouched = false;
    bool jumping = false;       // from take-off to landing
    bool grounded = false;
    bool climbing = false;
    float fallingDistance = 0;  // units dropped since the highest point of this time in the air
    float verticalSpeed = 0;    // units/s

    void on_create();
    void on_frame();

    static void describe(engine::Describe<FPSWalker>& d);

private:
    void look(const KitInput& in);
    void walk(const KitInput* in, float dt);
    void ride();
    bool in_climb_volume();
    void use(const KitInput& in);

    engine::Ref<engine::CharacterControllerComponent> controller_;
    engine::Ref<PlayerHitPoints> hit_points_;
    float air_top_ = 0;  // the highest point of this time in the air
    bool used_ = false;  // "Use" was held last frame
    std::vector<engine::Collider*> found_;
};

}  // namespace platform
