#pragma once
// A plain object-route mover: seeks the cached point every frame and advances when
// closer than `minDistance` to it.
#include <vector>

#include "engine/describe.h"

namespace vehicles {

class ssssss : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> waypoints;
    float RotateSpeed = 2;
    int moveSpeed = 10;
    float minDistance = 2;
    engine::Vec3 currentWaypoint{0.0f};
    int currentIndex = 0;
    engine::Ref<engine::SceneObject> target;  // not used
    engine::Ref<engine::SceneObject> tttt;    // not used

    void on_start();
    void on_frame();
    static void describe(engine::Describe<ssssss>& d);
};

}  // namespace vehicles
