#pragma once
// Ground vehicles and ships on a point route: turn toward the current point and drive
// along the heading every physics step. The route's heights follow `type`.
#include <vector>

#include "engine/describe.h"

namespace engine {
class Rigidbody;
}

namespace vehicles {

class TankPathArray : public engine::Component {
public:
    std::vector<engine::Vec3> path;
    int type = 0;  // 0 over the terrain, 1 at `heightOffset`, else as laid out
    int heightOffset = 0;
    engine::Ref<engine::SceneObject> RoadForMove;
    bool findNearRoad = false;
    int currentIndex = 0;
    int moveSpeed = 50;
    bool Allow_Move = true;  // nothing reads it
    float rotateSpeed = 5;
    float stopDistance = 15;
    engine::Ref<engine::Rigidbody> rb;

    void on_start();
    void on_physics_step();
    static void describe(engine::Describe<TankPathArray>& d);
};

}  // namespace vehicles
