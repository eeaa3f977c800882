#pragma once
// A carrier that glides along a point route without turning, forward or in reverse.
// In reverse the route runs last, ..., 1: point 0 is only ever a start.
#include <vector>

#include "engine/describe.h"

namespace vehicles {

class ShooterPathArray : public engine::Component {
public:
    std::vector<engine::Vec3> path;
    bool Istank = true;  // heights over the terrain, else as laid out
    bool IsAirPlane = false;
    engine::Ref<engine::SceneObject> RoadForMove;
    bool findNearRoad = false;
    int currentIndex = 0;
    float moveSpeed = 50;
    bool Allow_Move = true;
    float stopDistance = 15;
    int heightOffset = 0;
    bool reversePath = false;

    void on_start();
    void on_frame();
    static void describe(engine::Describe<ShooterPathArray>& d);
};

}  // namespace vehicles
