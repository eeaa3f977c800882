#pragma once
// The gun of an enemy tank: on command it swings its turret toward the player's camera,
// lays its barrel on it, fires one shell with a random aim error and returns to rest.
#include "engine/audio/clip_field.h"
#include "engine/describe.h"
#include "engine/routine.h"

namespace armour {

class TankShootController : public engine::Component {
public:
    static constexpr float kOnTarget = 0.5f;  // degrees: close enough to end a turn
    static constexpr float kHold = 0.6f;      // seconds the gun holds after the shot

    engine::Ref<engine::SceneObject> turret;        // turns about the vertical
    engine::Ref<engine::SceneObject> barrel;        // child of the turret, pitches about its x
    engine::Ref<engine::SceneObject> FirePosition;  // the muzzle, with the muzzle flash
    engine::Ref<engine::SceneObject> target;        // "Camera", found at creation
    float rotationSpeed = 60;  // turret, degrees per second
    float barrelSpeed = 40;    // barrel, degrees per second
    float fireInterval = 5;    // seconds; kept for the scenes, nothing reads it
    int PositionError = 50;    // units: radius of the aim error sphere
    float RocketSpeed = 500;   // units per second at the muzzle
    engine::Quat turretDefaultRot{1, 0, 0, 0};  // rest rotations (local), taken at creation
    engine::Quat barrelDefaultRot{1, 0, 0, 0};
    bool isFiring = false;
    engine::Ref<engine::SceneObject> rocket;  // the shell template
    engine::ClipRef Sound;                    // played once at creation; may be empty
    float volume = 0.5f;

    void on_create();
    void on_disable() { isFiring = false; }  // its routine ends with it
    // Starts a fire sequence; ignored while one runs, so two never fight over the turret.
    void shoot();
    static void describe(engine::Describe<TankShootController>& d);

private:
    engine::Routine fire_sequence();
    void fire();
    // One frame of a turn back to rest; true once there.
    static bool back_to_rest(engine::SceneObject& part, engine::Quat rest, float speed, float dt);
};

}  // namespace armour
