#pragma once
// The aircraft route mover: seeks the cached position of the current route object every
// physics step and tests arrival (horizontally) on one step in 41. A route with a missing
// entry at start, or `path` false, becomes a random four-point route. Guided missiles
// read `moveVector` as this mover's velocity.
#include <vector>

#include "engine/describe.h"

namespace engine {
class Rigidbody;
}

namespace vehicles {

class MoveToWaypoint : public engine::Component {
public:
    static constexpr int kArrivalEvery = 40;  // the test runs when ps had reached this
    static constexpr int kArrivalMargin = 10;

    std::vector<engine::Ref<engine::SceneObject>> waypoints;
    bool path = true;
    std::vector<engine::Ref<engine::SceneObject>> wgo;
    std::vector<engine::Vec3> v3;
    engine::Vec3 currentWaypoint{0.0f};
    int currentIndex = 0;
    int moveSpeed = 50;
    int minDistance = 2;
    int HeightForPlane = 1500;
    float distanceFromTerrain = 0;
    bool Allow_Move = true;
    int ps = 0;  // a byte
    engine::Vec3 moveVector{0.0f};
    engine::Vec3 direction{0.0f};
    bool hasRigridBody = false;

    void on_start();
    void on_physics_step();
    static void describe(engine::Describe<MoveToWaypoint>& d);

private:
    void random_route();
    void arrival_test();
    engine::Ref<engine::Rigidbody> rb_;
    bool still_ = false;  // no live route object left (or none at all): hold still
    bool turns_ = true;
};

}  // namespace vehicles
