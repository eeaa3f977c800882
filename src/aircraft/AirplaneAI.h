#pragma once
// A jet flying a point route on its rigid body: every physics step it turns toward the
// current point, banks into the turn and flies on along its nose; a point within
// `waypointReachDist` hands over to the next, the last to the first. The route comes from
// `RoadForMove`'s road points or, without one, the jet's own drawn route.
#include <vector>

#include "engine/describe.h"

namespace engine {
class Rigidbody;
}

namespace aircraft {

class AirplaneAI : public engine::Component {
public:
    static constexpr float kBankPerUnit = 0.5f;  // degrees of bank per unit the point lies aside
    static constexpr float kMaxBank = 45;        // degrees

    std::vector<engine::Vec3> path;
    engine::Ref<engine::SceneObject> RoadForMove;
    float speed = 50;              // units a second
    float turnSpeed = 2;           // share of the turn a second
    float waypointReachDist = 30;  // units
    int currentWaypoint = 0;
    engine::Ref<engine::Rigidbody> rb;

    void on_start();
    void on_physics_step();
    static void describe(engine::Describe<AirplaneAI>& d);
};

}  // namespace aircraft
