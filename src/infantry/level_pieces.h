#pragma once
// The moving parts of the on-foot stages: an elevator and a platform that go back and
// forth, the volume under an elevator that crushes the player, a trigger that switches a
// climb trigger on, and the links of a chain that a shot breaks.
#include "engine/audio/clip_field.h"
#include "engine/describe.h"
#include "engine/physics/components/collider.h"

namespace infantry {

// Goes between its start height (the top) and `pointB`'s (the bottom) at 60 × `speed`
// units/s, starting with a short move up. Without `pointB` it stays.
class MovingElevator : public engine::Component {
public:
    engine::Ref<engine::SceneObject> pointB;  // the lower end
    engine::Vec3 pointA{0, 0, 0};             // the start position, recorded at the first step
    float speed = 1;                          // 60 × speed units/s
    float direction = 1;                      // 1 up, -1 down

    void on_start() { start_routine(travel()); }
    static void describe(engine::Describe<MovingElevator>& d);

private:
    engine::Routine travel();
};

// Goes diagonally (x falls as z rises) between the z of `pointA` and of `pointB` at
// 60 × `speed` units/s along each axis. Without either end it stays.
class MovingPlatform : public engine::Component {
public:
    engine::Ref<engine::SceneObject> pointB;
    engine::Ref<engine::SceneObject> pointA;
    float speed = 1;
    float direction = 1;

    void on_start() { start_routine(travel()); }
    static void describe(engine::Describe<MovingPlatform>& d);

private:
    engine::Routine travel();
};

// Kills the kit's player that enters it, whatever its protection, and plays its sound;
// once a level.
class ElevatorCrushCollider : public engine::Component {
public:
    engine::ClipRef squishSnd;
    bool fxPlayed = false;

    void on_trigger_enter(engine::Collider& other);
    static void describe(engine::Describe<ElevatorCrushCollider>& d);
};

// Anything entering it switches `triggerToActivate` on (the climb trigger of a ledge).
class EdgeClimbTriggerActivate : public engine::Component {
public:
    engine::Ref<engine::Collider> triggerToActivate;

    void on_trigger_enter(engine::Collider& other);
    static void describe(engine::Describe<EdgeClimbTriggerActivate>& d);
};

// A link of a hanging chain (a child of the chain's `RopeRootSystem`): a hit on it breaks the
// chain, and a link broken off falls (its kinematic body turns dynamic).
class ChainLink : public engine::Component {
public:
    void ApplyDamage(float amount);
    void on_frame();
    static void describe(engine::Describe<ChainLink>& d);
};

}  // namespace infantry
