#pragma once
// A helicopter on an object route: seeks the cached point every frame, advancing when
// within `minDistance` + 10 of the current object's live position.
#include <vector>

#include "engine/describe.h"

namespace vehicles {

class MoveToWaypontHeli : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> waypoints;
    engine::Vec3 currentWaypoint{0.0f};
    int currentIndex = 0;
    float moveSpeed = 10;
    float minDistance = 2;

    void on_start();
    void on_frame();
    static void describe(engine::Describe<MoveToWaypontHeli>& d);
};

}  // namespace vehicles
