#pragma once
// A helicopter on a point route at a fixed height that stops to fire single shots: it
// turns and drives like a tank every physics step, and on order (`allowShoot`) halts,
// swings its nose onto the target with some scatter and fires `bullet` from `firePoint`.
// After a shot it always flies on at 50.
#include <vector>

#include "engine/describe.h"

namespace engine {
class Rigidbody;
}

namespace vehicles {

class heliPathArray : public engine::Component {
public:
    static constexpr int kSpeedAfterShot = 50;
    static constexpr float kShotSpeed = 1000;
    static constexpr float kShotLifetime = 10;

    std::vector<engine::Vec3> path;
    int heightOffset = 0;  // the route's absolute height
    engine::Ref<engine::SceneObject> RoadForMove;
    bool findNearRoad = false;
    engine::Ref<engine::SceneObject> target;  // "ShooterTankPowerFire" at start
    engine::Ref<engine::SceneObject> bullet;
    engine::Ref<engine::SceneObject> firePoint;
    float shootDelay = 1;
    bool allowShoot = true;
    int errorPosition = 50;
    int currentIndex = 0;
    int moveSpeed = 50;
    float rotateSpeed = 5;
    float stopDistance = 15;
    engine::Ref<engine::Rigidbody> rb;

    void on_start();
    void on_physics_step();
    void HeliShoot() { allowShoot = true; }
    // A shot is being aimed or its pause runs: the helicopter stands until it ends.
    bool shot_running() const { return shot_running_; }
    static void describe(engine::Describe<heliPathArray>& d);

private:
    engine::Routine shoot();
    void fire();
    bool fired_body_ = false;  // the last shot had a rigid body
    bool shot_running_ = false;
};

}  // namespace vehicles
