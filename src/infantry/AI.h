#pragma once
// The enemy soldier of the on-foot stages: stands watch or patrols towards `waygo`, looks
// for its target (the player's eyes) every 0.75 s, and once it sees it chases at run speed,
// stops short, shoots inside its range over walking legs, searches the last seen point for
// up to 3 s, and goes back to its watch or patrol.
#include "engine/describe.h"
#include "engine/physics/components/character_controller_component.h"
#include "platform/fps_kit/NpcTargeting.h"

namespace infantry {

class AI : public platform::NpcTargeting {
public:
    engine::Ref<engine::SceneObject> playerObj;  // tagged "MainCamera"
    engine::Ref<engine::SceneObject> weaponObj;  // kept for the scenes; nothing reads it
    engine::Ref<engine::CharacterControllerComponent> controller;
    engine::Ref<engine::SceneObject> objectWithAnims;  // carries the clips (none: the soldier)
    float randomSpawnChance = 1;  // 0..1, the chance to stay at creation
    float runSpeed = 6;           // units/s
    float walkSpeed = 1;          // units/s; also the walk/run threshold of the clips
    float walkAnimSpeed = 1;
    float runAnimSpeed = 1;
    float speedAmt = 1;           // units/s commanded now
    float pushPower = 5;          // units/s given to loose bodies walked into
    float rotationSpeed = 5;
    bool targetPlayer = true;
    float shootRange = 15;        // units
    // attackRange (units, randomised at creation, tripled per hit) is the kit's.
    float listenRange = 30;       // kept for the scenes; nothing reads it
    float shotDuration = 0;       // seconds, least extra pause after a shot
    float shootAnimSpeed = 1;
    float attackRangeAmt = 30;
    float sneakRangeMod = 0.4f;   // kept for the scenes
    float shootAngle = 3;         // kept for the scenes
    float dontComeCloserRange = 5;  // units
    float delayShootTime = 0.35f;   // seconds from the "shoot" clip's start to the shot
    float eyeHeight = 0.4f;         // the eye is this + 1 above the pivot
    float pickNextWaypointDistance = 5;  // kept for the scenes
    engine::Ref<engine::SceneObject> target;
    double lastSearchTime = 0;      // scaled seconds
    float targetDistance = 0;
    bool pursueTarget = false;
    // lastVisiblePlayerPosition is the kit's.
    float timeout = 3;              // seconds of search left
    bool heardPlayer = false;       // kept for the scenes
    engine::Ref<engine::SceneObject> myTransform;
    bool doPatrol = true;
    bool patrolOnce = false;        // kept for the scenes
    bool walkOnPatrol = true;
    int searchMask = 0;             // layers that block sight, set at creation
    bool countBackwards = false;    // kept for the scenes
    engine::Ref<engine::SceneObject> SoldierWayPoint;  // written by the spawner
    int n = 0;                      // patrol steps
    engine::Ref<engine::SceneObject> waygo;  // the patrol destination

    void on_create();

    bool CanSeeTarget();
    bool MoveTowards(engine::Vec3 p);
    void RotateTowards(engine::Vec3 p);
    void SetSpeed(float speed);
    engine::Routine StandWatch();
    engine::Routine Patrol();
    engine::Routine AttackPlayer();
    engine::Routine Shoot();
    void SearchPlayer(engine::Vec3 p);

    static void describe(engine::Describe<AI>& d);

private:
    void set_up_clips();
    void fade(std::string_view clip);
    void turn_towards(engine::Vec3 offset, float fraction);
    void simple_move(engine::Vec3 velocity);
    bool grounded() const;
    float shoot_length();
};

}  // namespace infantry
