#pragma once
// Holds a destination for a navigation agent; its only work is a timer that nothing reads.
#include "engine/describe.h"
#include "engine/navigation/nav_components.h"

namespace vehicles {

class MoveToWaypoint;

class navigationDestination : public engine::Component {
public:
    engine::Ref<engine::SceneObject> destination;
    engine::Ref<engine::NavMeshAgent> agent;
    int i = 0;
    engine::Ref<MoveToWaypoint> mover;
    float ti = 0;  // seconds into the 3 s cycle

    void on_frame();
    static void describe(engine::Describe<navigationDestination>& d);
};

}  // namespace vehicles
